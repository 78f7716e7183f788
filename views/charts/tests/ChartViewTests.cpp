/*
 * Drives the treemap and sunburst views as a user would, then checks what was chosen, hovered,
 * offered in the menu or painted; the hover card and the legend are also tested on their own. The
 * helpers send mouse and menu events straight to a chart, so their effect can be checked as soon
 * as they return. The fixture's makeChart connects a chart to the chosen list, where selected
 * paths gather for the whole test. Trees come from the shared builders or are made for the case.
 */
#include "ChartTrees.h"

#include <sorvane/views/charts/CategoryLegendView.h>
#include <sorvane/core/Format.h>
#include <sorvane/views/charts/ChartHoverTooltip.h>
#include <sorvane/views/charts/HoverCardPlacement.h>
#include <sorvane/views/charts/SunburstChartView.h>
#include <sorvane/views/charts/TreemapChartView.h>
#include <sorvane/views/kit/CategoryVisuals.h>
#include <sorvane/views/kit/QtText.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <numbers>
#include <memory>

namespace sorvane::charttests {
namespace {

// The event carries the position both in the chart and on the screen. sendEvent delivers it before
// returning, so the event can live on the stack.
void moveTo(QWidget& chart, QPointF point) {
    QMouseEvent move{QEvent::MouseMove, point,        chart.mapToGlobal(point),
                     Qt::NoButton,      Qt::NoButton, Qt::NoModifier};
    QCoreApplication::sendEvent(&chart, &move);
}

void click(QWidget& chart, QPointF press, QPointF release) {
    QMouseEvent down{QEvent::MouseButtonPress, press,          chart.mapToGlobal(press),
                     Qt::LeftButton,           Qt::LeftButton, Qt::NoModifier};
    QCoreApplication::sendEvent(&chart, &down);
    // On release the left button is the one that changed, but it no longer counts among the
    // buttons held down, hence NoButton in the second place.
    QMouseEvent up{QEvent::MouseButtonRelease,
                   release,
                   chart.mapToGlobal(release),
                   Qt::LeftButton,
                   Qt::NoButton,
                   Qt::NoModifier};
    QCoreApplication::sendEvent(&chart, &up);
}

// Opens the chart's context menu at `point` and hands it over; the caller deletes it.
std::unique_ptr<QMenu> contextMenu(QWidget& chart, QPoint point) {
    QContextMenuEvent event{QContextMenuEvent::Mouse, point, chart.mapToGlobal(point)};
    QCoreApplication::sendEvent(&chart, &event);
    // The menu is found as a child of the chart by its object name; null is returned when the
    // event opened none.
    auto* menu = chart.findChild<QMenu*>(QStringLiteral("charts.contextMenu"));
    if (menu != nullptr) {
        // Without this the chart would still own the menu as its child, while the returned pointer
        // owns it too.
        menu->setParent(nullptr);
    }
    return std::unique_ptr<QMenu>{menu};
}

// A separator becomes "|", so a comparison also checks where the groups of entries are divided.
QStringList entryNames(const QMenu& menu) {
    QStringList names;
    for (const QAction* action : menu.actions()) {
        names.push_back(action->isSeparator() ? QStringLiteral("|") : action->objectName());
    }
    return names;
}

// The result is in the chart's own coordinates, ready for the event helpers.
QPointF centreOf(const TreemapTile& tile) {
    return {tile.rect.x + tile.rect.width / 2, tile.rect.y + tile.rect.height / 2};
}

// The reference leads into the chart's tile list, so look the tile up again after setting a new
// root. A missing name throws, which fails the test at once instead of letting it go on with a
// wrong tile.
const TreemapTile& tileNamed(TreemapChartView& chart, const std::string& name) {
    for (const TreemapTile& tile : chart.tiles()) {
        if (tile.node.name == name) {
            return tile;
        }
    }
    throw std::logic_error{"no tile " + name};
}

class ChartViewTests : public ::testing::Test {
protected:
    // The callback captures the fixture and adds to chosen, so charts made one after another in a
    // test share the list. The root and the size are set before the chart is shown.
    template <class Chart> std::unique_ptr<Chart> makeChart(const TreeNode& root, QSize size = {600, 400}) {
        auto chart = std::make_unique<Chart>();
        chart->setRoot(root);
        chart->setOnSelect([this](const TreeNode& node) { chosen.push_back(node.path); });
        chart->resize(size);
        chart->show();
        return chart;
    }
    std::vector<std::string> chosen;
};

TEST_F(ChartViewTests, TreemapClickChoosesTheTileUnderTheRelease) {
    const TreeNode root = projects();
    auto chart = makeChart<TreemapChartView>(root);
    ASSERT_EQ(chart->tiles().size(), 4U); // the empty file gets no tile
    // Both points are taken before the root changes below, so they don't depend on the old tiles.
    const QPointF movies = centreOf(tileNamed(*chart, "Movies"));
    const QPointF notes = centreOf(tileNamed(*chart, "notes.txt"));

    click(*chart, movies, movies);
    click(*chart, movies, notes); // movement between press and release does not matter
    EXPECT_EQ(chosen, (std::vector<std::string>{"/home/u/Projects/Movies", "/home/u/Projects/notes.txt"}));

    // A root without visible children has no tiles: a click there does nothing.
    chart->setRoot(root.childSpan()[4]);
    // The middle of the chart; with the new root, an empty file, the tile list is empty and chosen
    // keeps its two paths.
    click(*chart, {300, 200}, {300, 200});
    EXPECT_EQ(chosen.size(), 2U);
}

TEST_F(ChartViewTests, HoverCardFollowsThePointerAndGoesWithANewRoot) {
    const TreeNode root = projects();
    auto chart = makeChart<TreemapChartView>(root);
    // This reference is used only until the root is replaced below; after that the tile is looked
    // up afresh.
    const TreemapTile& zip = tileNamed(*chart, "backup.zip");
    moveTo(*chart, centreOf(zip));
    ASSERT_NE(chart->hoveredNode(), nullptr);
    EXPECT_EQ(chart->hoveredNode()->name, "backup.zip");
    // The expected place comes from the same function the placement tests cover, so this checks
    // that the card uses it with the pointer and the chart's size.
    EXPECT_EQ(chart->hoverCardRect().center(), HoverCardPlacement::centre(centreOf(zip), {600, 400}));
    EXPECT_EQ(chart->hoverCardRect().width(), 320);

    // Leaving hides the card and clears the node, but not the last pointer position.
    QEvent leave{QEvent::Leave};
    QCoreApplication::sendEvent(chart.get(), &leave);
    EXPECT_EQ(chart->hoveredNode(), nullptr);
    EXPECT_TRUE(chart->hoverCardRect().isEmpty());
    EXPECT_EQ(chart->hoverLocation(), centreOf(zip)); // kept for the next time

    // A new value of the same folder, as a scan sends, keeps the card on the node's new tile.
    moveTo(*chart, centreOf(zip));
    const TreeNode again = projects();
    chart->setRoot(again);
    ASSERT_NE(chart->hoveredNode(), nullptr);
    // Addresses are compared, not names: the hovered node must be the one in the new tile list,
    // not one left over from the old layout.
    EXPECT_EQ(chart->hoveredNode(), &tileNamed(*chart, "backup.zip").node);

    // Movies becomes the root, and backup.zip is not inside it, so there is no node to carry the
    // hover over to.
    chart->setRoot(again.childSpan()[0]);
    EXPECT_EQ(chart->hoveredNode(), nullptr);
}

TEST_F(ChartViewTests, ContextMenuActsOnTheNodeUnderThePointerWhenItOpened) {
    const TreeNode root = projects();
    struct Case {
        const char* what;
        const char* tile; // none: a point off every tile
        QStringList entries;
    };
    const Case cases[] = {
        {"a folder",
         "Movies",
         {"charts.menu.showInFileManager", "charts.menu.openFolder", "|", "charts.menu.focusHere"}},
        {"a file",
         "notes.txt",
         {"charts.menu.showInFileManager", "charts.menu.openFile", "|", "charts.menu.focusHere"}},
        {"nothing: the root", nullptr, {"charts.menu.showInFileManager", "charts.menu.openFolder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tiles cover the whole chart: a point beside it stands for one off every tile.
        auto chart = makeChart<TreemapChartView>(root);
        // The event is sent to the chart directly, so it arrives even though 700, 500 lies outside
        // its 600 by 400 area.
        const QPoint at =
            c.tile != nullptr ? centreOf(tileNamed(*chart, c.tile)).toPoint() : QPoint{700, 500};
        const auto menu = contextMenu(*chart, at);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(entryNames(*menu), c.entries);
        const auto texts = menu->actions();
        EXPECT_EQ(texts[0]->text(), QStringLiteral("Show in File Manager"));
        // The root's own menu has no focusHere entry, so triggering it is limited to the cases
        // with a tile.
        if (c.tile != nullptr) {
            moveTo(*chart, {1, 399}); // the pointer moves on while the menu is open
            menu->findChild<QAction*>(QStringLiteral("charts.menu.focusHere"))->trigger();
            // The path must be that of the node the menu was opened on, not of the one now under
            // the pointer. The list keeps growing over the cases, so the last entry is the one to
            // look at.
            EXPECT_EQ(chosen.back(), "/home/u/Projects/" + std::string{c.tile});
        }
    }
}

TEST_F(ChartViewTests, SunburstChoosesByRingAndOffersNoFocusOnTheCentre) {
    const TreeNode root = projects();
    auto chart = makeChart<SunburstChartView>(root, {400, 300});
    const SunburstGeometry& geometry = chart->geometry();
    // The largest child starts straight up, in the first ring.
    const QPointF firstRing{200, 150 - (geometry.innerEdge(2) + 5)};

    // The centre chooses the root itself and the ring chooses Movies. The corner is about 247 from
    // the centre, past the outer radius of 141, so it adds nothing.
    click(*chart, {200, 150}, {200, 150});
    click(*chart, firstRing, firstRing);
    click(*chart, {2, 2}, {2, 2}); // a corner, beyond the rings
    EXPECT_EQ(chosen, (std::vector<std::string>{"/home/u/Projects", "/home/u/Projects/Movies"}));

    const auto centreMenu = contextMenu(*chart, {200, 150});
    ASSERT_NE(centreMenu, nullptr);
    EXPECT_EQ(entryNames(*centreMenu),
              (QStringList{"charts.menu.showInFileManager", "charts.menu.openFolder"}));
    const auto ringMenu = contextMenu(*chart, firstRing.toPoint());
    ASSERT_NE(ringMenu, nullptr);
    // The four are the two entries for opening, a separator and focusHere; the centre's menu lacks
    // the last two.
    EXPECT_EQ(entryNames(*ringMenu).size(), 4);

    moveTo(*chart, {200, 150});
    ASSERT_NE(chart->hoveredNode(), nullptr);
    EXPECT_EQ(chart->hoveredNode()->path, "/home/u/Projects");
}

TEST_F(ChartViewTests, SunburstCentreSaysWhenTheRootIsStillLoading) {
    TreeNode root = projects();
    // The file sizes add up to 9,000,000. The Photos folder inside is already incomplete here, yet
    // the text has no "loaded": the root's own flag decides.
    EXPECT_EQ(SunburstChartView::centreDetail(root), QStringLiteral("9 MB"));
    root.isComplete = false;
    EXPECT_EQ(SunburstChartView::centreDetail(root), QStringLiteral("9 MB loaded"));
}

// The first ring is filled in the categories' own colours, and an edge between two sectors shows as a
// darker line on both its sides.
TEST_F(ChartViewTests, SunburstSectorsShowTheirColoursAndTheirEdges) {
    const std::string root = "/data";
    // The film has 3,000 of 4,000 bytes, so it takes three quarters of the turn and the photo the
    // last one.
    auto chart = makeChart<SunburstChartView>(folder(root, "data",
                                                     {file(root, "film", 3'000, FileCategory::video),
                                                      file(root, "photo", 1'000, FileCategory::images)}),
                                              {400, 300});
    const SunburstGeometry& geometry = chart->geometry();
    // Halfway across the ring, (58 + 78.75) / 2 = 68.375 from the centre, well away from the lines
    // along its inner and outer edge.
    const double middle = (geometry.innerEdge(2) + geometry.outerEdge(2)) / 2;
    const QImage image = chart->grab().toImage();
    // Widget coordinates are used as image pixels, which needs a device pixel ratio of 1.
    const auto at = [&](double angle) {
        return image.pixelColor(
            QPointF{200 + middle * std::cos(angle), 150 + middle * std::sin(angle)}.toPoint());
    };
    // The film turns clockwise from straight up to straight left, the photo on to straight up.
    const QColor film = CategoryVisuals::color(FileCategory::video);
    const QColor photo = CategoryVisuals::color(FileCategory::images);
    // Angle 0 points right, inside the film; 1.25 pi points up and left, in the middle of the
    // photo. The match can be exact because this ring is filled at full opacity.
    EXPECT_EQ(at(0).rgb(), film.rgb());
    EXPECT_EQ(at(1.25 * std::numbers::pi).rgb(), photo.rgb());
    // An edge pixel on the photo's side of the top, and one on the film's side of the left.
    const auto brightness = [](const QColor& colour) {
        return colour.red() + colour.green() + colour.blue();
    };
    struct Edge {
        QPoint pixel;
        QColor sector;
    };
    // The edges lie on x = 200 above the centre and y = 150 to its left. Pixel 199, 81 is just
    // left of the first, so in the photo; pixel 131, 150 is just below the second, so in the film.
    for (const Edge& edge : {Edge{{199, static_cast<int>(150 - middle)}, photo},
                             Edge{{static_cast<int>(200 - middle), 150}, film}}) {
        const QColor shown = image.pixelColor(edge.pixel);
        // The three channels together must be more than 30 darker than the plain sector, so a
        // slight difference in rounding doesn't pass for a line.
        EXPECT_LT(brightness(shown), brightness(edge.sector) - 30) << shown.name().toStdString();
    }
}

// Trees a scan can really produce, and some it should not, drawn and hovered without a crash, an
// overflow or a hang.
TEST_F(ChartViewTests, AwkwardTreesDrawAndHover) {
    const std::string root = "/data";
    std::vector<TreeNode> sameSize;
    for (int index = 0; index < 10'000; ++index) {
        sameSize.push_back(file(root, "f" + std::to_string(index), 4096));
    }
    // This is 2^63 - 1. The three sizes in the case below add up to 2^64 - 2, which just fits the
    // folder's unsigned sum but would overflow a signed one.
    constexpr std::uint64_t huge = std::numeric_limits<std::uint64_t>::max() / 2;
    struct Case {
        const char* what;
        TreeNode tree;
    };
    // "Children absent" is a file used as the root: the builder never sets its children, whereas
    // "no children" gets an empty list.
    const Case cases[] = {
        {"zero-size children", folder(root, "data", {file(root, "a", 0), file(root, "b", 0)})},
        {"no children", folder(root, "data", {})},
        {"children absent", file("/", "data", 10)},
        {"a single child", folder(root, "data", {file(root, "only", 10)})},
        {"ten thousand of one size", folder(root, "data", std::move(sameSize))},
        {"sizes near 2^63",
         folder(root, "data", {file(root, "a", huge), file(root, "b", huge - 1), file(root, "c", 1)})},
        {"a name of 4,000 bytes",
         folder(root, "data", {file(root, std::string(4000, 'n'), 10), file(root, "b", 3)})},
        {"names that are not UTF-8",
         folder(root, "data\xff", {file(root, "caf\xe9", 10), file(root, "\xc3(", 5)})},
        {"an incomplete empty folder",
         folder(root + "/x", "x", {folder(root + "/x/y", "y", {}, false)}, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto treemap = makeChart<TreemapChartView>(c.tree, {800, 500});
        auto sunburst = makeChart<SunburstChartView>(c.tree, {800, 500});
        for (QWidget* chart : {static_cast<QWidget*>(treemap.get()), static_cast<QWidget*>(sunburst.get())}) {
            for (const QPointF point :
                 {QPointF{400, 250}, QPointF{5, 5}, QPointF{560, 250}, QPointF{795, 495}}) {
                // Moving first and grabbing second means that the hover card, if there is one, is
                // painted as well. The points are the middle, two opposite corners and a place 160
                // right of the middle.
                moveTo(*chart, point);
                EXPECT_FALSE(chart->grab().isNull());
            }
        }
    }
    // A chart too small for tiles draws its background only.
    auto tiny = makeChart<TreemapChartView>(projects(), {1, 1});
    EXPECT_TRUE(tiny->tiles().empty());
    EXPECT_FALSE(tiny->grab().isNull());
}

TEST(ChartHoverTooltipTests, RowsFollowTheNodesKindAndState) {
    const TreeNode root = projects();
    struct Case {
        const char* what;
        TreeNode node;
        bool hint;
        std::string_view symbol;
    };
    // Photos is the folder the sample tree builds as incomplete; the assertion guards against a
    // change to that tree.
    TreeNode incomplete = root.childSpan()[1];
    ASSERT_FALSE(incomplete.isComplete);
    TreeNode incompleteFile = root.childSpan()[2];
    // The hint needs both a folder and a missing part: this file is incomplete too, and expects
    // none.
    incompleteFile.isComplete = false;
    const Case cases[] = {
        {"a complete folder", root.childSpan()[0], false, "folder"},
        {"an incomplete folder", incomplete, true, "folder"},
        {"a file", root.childSpan()[2], false, CategoryVisuals::iconName(FileCategory::archives)},
        {"an incomplete file", incompleteFile, false, CategoryVisuals::iconName(FileCategory::archives)},
    };
    for (const Case& c : cases) {
        // The second argument is the width on offer: 600 gives a card of 320, and 200 below gives
        // 200.
        const ChartHoverTooltip card{c.node, 600};
        EXPECT_EQ(card.showsLoadingHint(), c.hint) << c.what;
        EXPECT_EQ(card.symbol(), c.symbol) << c.what;
        EXPECT_EQ(card.sizeText(), qtText(formatByteCount(c.node.size))) << c.what;
        EXPECT_EQ(card.pathLines(), QStringList{qtText(c.node.path)}) << c.what;
        EXPECT_EQ(card.size().width(), 320) << c.what;
    }
    const ChartHoverTooltip complete{cases[0].node, 600};
    const ChartHoverTooltip loading{cases[1].node, 600};
    // Both cards have a one-line path, so the extra height comes from the loading hint.
    EXPECT_GT(loading.size().height(), complete.size().height());
    EXPECT_EQ(ChartHoverTooltip(cases[0].node, 200).size().width(), 200); // a narrow chart offers less
}

TEST(ChartHoverTooltipTests, LongPathsWrapWholeAndLongNamesStayOnOneLine) {
    const std::string name(300, 'x');
    // The path has 516 characters, 300 of them in the name.
    const TreeNode node = file("/home/u/" + std::string(200, 'd') + "/deeper", name, 1);
    const ChartHoverTooltip card{node, 800};
    EXPECT_GT(card.pathLines().size(), 2);
    // Joined without a separator, the lines must give back the path exactly, so wrapping may
    // neither drop nor add a character.
    EXPECT_EQ(card.pathLines().join(QString{}), qtText(node.path)); // nothing cut
    const ChartHoverTooltip shortCard{file("/home/u", "x", 1), 800};
    EXPECT_GT(card.size().height(), shortCard.size().height());
    EXPECT_EQ(card.name(), qtText(name));
}

TEST(CategoryLegendViewTests, ShowsTheGivenCategoriesInOrder) {
    const auto everything = allCases<FileCategory>();
    CategoryLegendView legend{std::vector<FileCategory>{everything.begin(), everything.end()}};
    legend.resize(300, legend.sizeHint().height());
    legend.show();
    // Lets pending layout work run, so that the scroll range read below is up to date.
    QCoreApplication::processEvents();

    QStringList titles;
    for (const FileCategory category : everything) {
        // Entries are found by the category's raw value, not by position; the order is checked
        // through the titles gathered in the loop.
        auto* entry =
            legend.findChild<QWidget*>(QStringLiteral("charts.legend.") + qtText(rawValue(category)));
        ASSERT_NE(entry, nullptr) << rawValue(category);
        titles.push_back(entry->findChild<QLabel*>()->text());
        EXPECT_EQ(entry->accessibleName(), titles.back());
    }
    EXPECT_EQ(titles, (QStringList{"Images", "Video", "Audio", "Documents", "Archives", "Code", "Apps",
                                   "Disk Images", "Data", "System", "Other"}));
    // Wider than 300 points: it scrolls sideways, without a scroll bar in sight.
    EXPECT_GT(legend.horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(legend.horizontalScrollBar()->isVisible());

    legend.setCategories({FileCategory::video, FileCategory::images});
    // Counting labels in the content widget shows that the eleven earlier entries are gone from it
    // at once, not merely hidden.
    const auto entries = legend.widget()->findChildren<QLabel*>();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("Video"));

    legend.setCategories({});
    EXPECT_EQ(legend.sizeHint().height(), 20); // the padding alone
}

} // namespace
} // namespace sorvane::charttests
