// The Analyzer's summary card, chart panel and inspector keep their widgets from one content to the
// next: each new content must reach every text, row, chip and reported id, and a panel that only sees
// new sizes must not be made again.

#include "LargestFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <algorithm>
#include <gtest/gtest.h>
#include <sorvane/core/Format.h>
#include <sorvane/views/analyzer/AnalyzerChartPanel.h>
#include <sorvane/views/analyzer/AnalyzerInspector.h>
#include <sorvane/views/analyzer/AnalyzerMap.h>
#include <sorvane/views/analyzer/AnalyzerRings.h>
#include <sorvane/views/analyzer/AnalyzerSummaryCard.h>
#include <sorvane/views/kit/EmptyStateView.h>
#include <sorvane/views/kit/WorkspaceLegend.h>

namespace sorvane {
namespace {

using Kind = AnalyzerItem::Kind;
using testsupport::largestFile;

// The title differs from the id, so a test can tell which of the two a widget shows or reports.
// The single file lies under "/scan" and has the same size as the item.
AnalyzerItem item(const std::string& id, std::uint64_t size, Kind kind = Kind::file) {
    return {id, id + " title", "", {largestFile("/scan/" + id, size)}, size, kind};
}

// The visible children named `name` (any name: null), top to bottom and left to right as laid out.
template <class T> std::vector<T*> shownIn(QWidget& root, const char* name) {
    // Layouts settle over a few rounds: a scroll area's content is laid out after the area.
    for (int round = 0; round < 3; ++round) {
        // No event loop runs in these tests, so the posted layout requests have to be delivered by
        // hand before positions can be read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    std::vector<T*> shown;
    // A null QString sets no name filter, so children are then picked by type alone. The search
    // follows the object tree, not the screen, which is why the result is sorted below.
    for (T* each : root.findChildren<T*>(name != nullptr ? QString{QLatin1String(name)} : QString{})) {
        // Asks whether the child would be visible if root were. Widgets that a panel keeps but has
        // hidden are skipped this way.
        if (each->isVisibleTo(&root)) {
            shown.push_back(each);
        }
    }
    std::sort(shown.begin(), shown.end(), [&](T* left, T* right) {
        // The children may have different parents, so their own positions cannot be compared; both
        // are mapped into root's coordinates first.
        const QPoint a = left->mapTo(&root, QPoint{});
        const QPoint b = right->mapTo(&root, QPoint{});
        return std::pair{a.y(), a.x()} < std::pair{b.y(), b.x()};
    });
    return shown;
}

// With no match or several, a marker text is returned instead of reading a label that may not
// exist. The caller's comparison then fails with a readable message.
QString shownText(QWidget& root, const char* name) {
    const auto labels = shownIn<QLabel>(root, name);
    return labels.size() == 1 ? labels.front()->text()
                              : QStringLiteral("<not one %1>").arg(QLatin1String(name));
}

// Objects passed to deleteLater() are destroyed only when this event is delivered. Naming the
// event type delivers it at once, without an event loop.
void deleteRetired() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One card goes through all the cases, so a legend, share or button left over from the content
// before would show up in the next one.
TEST(AnalyzerSummaryCard, EachContentReplacesTheFiguresLegendsAndTheInspectedItem) {
    struct Case {
        QString title;
        std::uint64_t total;
        // In order: the highlighted items, the bytes left over, the percentage of the disk if
        // known, the largest item if there is one, and its percentage of the total. In the first
        // case 40'000 of 100'000 gives 40.
        AnalyzerScreenModel::Summary figures;
        QStringList legends; // title: value, in the row's order
        QString diskShare;   // empty: not shown
        QString largest;     // empty: no largest-item box
    };
    const std::vector<Case> cases{
        {QStringLiteral("target"),
         100'000,
         {{item("docker", 40'000, Kind::docker)}, 60'000, 12, item("docker", 40'000, Kind::docker), 40},
         {QStringLiteral("docker title: 40 KB"), QStringLiteral("Everything else: 60 KB")},
         QStringLiteral("12% of the disk"),
         QStringLiteral("docker")},
        // The same highlight with a new size: the legend shows it.
        {QStringLiteral("target"),
         200'000,
         {{item("docker", 50'000, Kind::docker)},
          150'000,
          std::nullopt,
          item("docker", 50'000, Kind::docker),
          25},
         {QStringLiteral("docker title: 50 KB"), QStringLiteral("Everything else: 150 KB")},
         {},
         QStringLiteral("docker")},
        // Other highlights: they take the place of the old ones, before "Everything else".
        {QStringLiteral("Filtered results"),
         50'000,
         {{item("android", 20'000, Kind::android), item("video", 10'000)},
          20'000,
          3,
          item("android", 20'000),
          40},
         {QStringLiteral("android title: 20 KB"), QStringLiteral("video title: 10 KB"),
          QStringLiteral("Everything else: 20 KB")},
         QStringLiteral("3% of the disk"),
         QStringLiteral("android")},
        {QStringLiteral("target"),
         0,
         {{}, 0, std::nullopt, std::nullopt, 0},
         {QStringLiteral("Everything else: Zero KB")},
         {},
         {}},
    };
    AnalyzerSummaryCard card;
    card.resize(1200, 200);
    card.show();
    QStringList inspected;
    QObject::connect(&card, &AnalyzerSummaryCard::inspectRequested,
                     [&](const QString& id) { inspected << id; });
    for (const Case& each : cases) {
        SCOPED_TRACE(each.legends.join(QStringLiteral(", ")).toStdString());
        card.setContent(each.title, each.total, each.figures);
        EXPECT_EQ(shownText(card, "summaryTitle"), each.title);
        QStringList legends;
        // Legends are found by type, so one that should have gone but is still visible makes the
        // list too long.
        for (WorkspaceLegend* legend : shownIn<WorkspaceLegend>(card, nullptr)) {
            legends << legend->title() + QStringLiteral(": ") + legend->value();
        }
        EXPECT_EQ(legends, each.legends);
        // When no share is given the label must not be visible at all; an empty text would not be
        // enough.
        EXPECT_EQ(shownIn<QLabel>(card, "summaryDiskShare").empty(), each.diskShare.isEmpty());
        if (!each.diskShare.isEmpty()) {
            EXPECT_EQ(shownText(card, "summaryDiskShare"), each.diskShare);
        }
        const auto links = shownIn<QAbstractButton>(card, "summaryInspect");
        // Has to end the test on failure, since front() on an empty list is undefined.
        ASSERT_EQ(links.size(), each.largest.isEmpty() ? 0U : 1U);
        if (!each.largest.isEmpty()) {
            EXPECT_EQ(links.front()->accessibleName(),
                      QStringLiteral("Inspect ") + each.largest + QStringLiteral(" title \u2192"));
            inspected.clear();
            // click() runs the connected lambda before it returns, so the id can be compared on
            // the next line. It must be that of the current content: "docker" for the first two
            // cases, then "android".
            links.front()->click();
            EXPECT_EQ(inspected, QStringList{each.largest});
        }
    }
}

TEST(AnalyzerChartPanel, RowsChipsAndTheShownChartFollowEachContent) {
    // Each item is 1000 bytes smaller than the one before, so the list is already in falling
    // order. The sizes are unsigned and must not go below zero: 12 items from 20'000 end at 9'000.
    const auto items = [](int count, std::uint64_t largest) {
        std::vector<AnalyzerItem> made;
        for (int i = 0; i < count; ++i) {
            made.push_back(item("i" + std::to_string(i), largest - static_cast<std::uint64_t>(i) * 1000));
        }
        return made;
    };
    struct Case {
        int items;
        std::uint64_t largest;
        AnalyzerMode mode;
        const char* chart; // the one chart shown, or the empty state
        // The first two items get no chip, and at most five of the others do: 4 items give 2
        // chips, and 12 items give 5.
        std::size_t chips;
    };
    // The list grows and shrinks again, its items change only their sizes; the mode moves between the
    // charts and back.
    const std::vector<Case> cases{
        {9, 20'000, AnalyzerMode::list, "analyzerList", 5},
        {3, 20'000, AnalyzerMode::list, "analyzerList", 1},
        {3, 30'000, AnalyzerMode::list, "analyzerList", 1},
        {12, 20'000, AnalyzerMode::list, "analyzerList", 5},
        {4, 20'000, AnalyzerMode::map, "analyzerMap", 2},
        {2, 20'000, AnalyzerMode::rings, "analyzerRings", 0},
        {0, 20'000, AnalyzerMode::list, "chartEmpty", 0},
        {5, 20'000, AnalyzerMode::list, "analyzerList", 3},
    };
    AnalyzerChartPanel panel;
    panel.resize(900, 700);
    panel.show();
    QStringList chosen;
    QObject::connect(&panel, &AnalyzerChartPanel::itemSelected, [&](const QString& id) { chosen << id; });
    for (const Case& each : cases) {
        SCOPED_TRACE(std::to_string(each.items) + " items in " + each.chart);
        const auto shown = items(each.items, each.largest);
        // "i1" is passed as the selection even for the empty list, where no such item exists.
        panel.setContent(shown, 10'000, each.mode, std::string{"i1"});
        for (const char* chart : {"analyzerList", "analyzerMap", "analyzerRings", "chartEmpty"}) {
            // Exactly one of the four may be visible, so a chart left showing after a change of
            // mode is caught too.
            EXPECT_EQ(shownIn<QWidget>(panel, chart).size(), chart == std::string{each.chart} ? 1U : 0U)
                << chart;
        }
        const auto chips = shownIn<QAbstractButton>(panel, "analyzerChip");
        ASSERT_EQ(chips.size(), each.chips);
        if (!chips.empty()) {
            chosen.clear();
            chips.back()->click();
            // Chips start at the third item, so the last one belongs to index 1 + chips: with 5
            // chips that is "i6", with 1 chip "i2".
            EXPECT_EQ(chosen, QStringList{QString::fromStdString(shown[1 + each.chips].id)});
        }
        // Rows are laid out only in list mode with items; the other cases end here.
        if (each.mode != AnalyzerMode::list || shown.empty()) {
            continue;
        }
        const auto rows = shownIn<QAbstractButton>(panel, "analyzerListRow");
        ASSERT_EQ(rows.size(), shown.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The third case repeats the items of the second with larger sizes, so a row that kept
            // its old text would fail here.
            EXPECT_EQ(rows[i]->accessibleName().toStdString(),
                      shown[i].title + ", " + formatByteCount(shown[i].size));
        }
        chosen.clear();
        rows.back()->click();
        // A row that is used again must report the item it now shows, not the one it was first
        // made for.
        EXPECT_EQ(chosen, QStringList{QString::fromStdString(shown.back().id)});
    }
}

// The click handler replaces three items by one, which takes away the very row whose click is
// still running. Destroying that button in the middle would leave its own code working on freed
// memory.
TEST(AnalyzerChartPanel, AClickedRowOutlivesTheContentItsClickBrings) {
    AnalyzerChartPanel panel;
    panel.resize(900, 700);
    panel.show();
    const std::vector<AnalyzerItem> items{item("a", 30), item("b", 20), item("c", 10)};
    panel.setContent(items, 100, AnalyzerMode::list, std::nullopt);
    // The pointer becomes null as soon as the button is destroyed, which makes its lifetime
    // testable. The last row, "c", is taken because the new content has no place for it.
    QPointer<QAbstractButton> row = shownIn<QAbstractButton>(panel, "analyzerListRow").back();
    QObject::connect(&panel, &AnalyzerChartPanel::itemSelected, [&](const QString& id) {
        panel.setContent({item("a", 30)}, 100, AnalyzerMode::list, id.toStdString());
    });
    row->click();
    // Also carries out postponed deletions, so the row must have been kept and not merely
    // scheduled for deletion.
    deleteRetired();
    EXPECT_FALSE(row.isNull());
}

TEST(AnalyzerRings, NewContentForgetsThePointSoTheSamePointChoosesAgain) {
    AnalyzerRings rings;
    const std::vector<AnalyzerItem> items{item("a", 10), item("b", 30), item("c", 60)};
    rings.setContent(items, 100, std::nullopt);
    QStringList chosen;
    QObject::connect(&rings, &AnalyzerRings::itemSelected, [&](const QString& id) { chosen << id; });
    // With a total of 100 the items cover 0 to 10, 10 to 40 and 40 to 100 in turn, so 10.5 falls
    // just inside "b".
    rings.choose(10.5);
    // If the chart still remembered 10.5 after this, the second choice would look like no change
    // and report nothing.
    rings.setContent(items, 100, std::string{"b"});
    rings.choose(10.5);
    EXPECT_EQ(chosen, (QStringList{QStringLiteral("b"), QStringLiteral("b")}));
}

TEST(AnalyzerInspector, OnlyAnotherItemOrRootMakesThePanelAgain) {
    struct Case {
        std::optional<AnalyzerItem> item;
        std::uint64_t total;
        std::string root;
        bool madeAgain;
        QString title; // empty: the hint
        QString share;
    };
    const AnalyzerItem video = item("video", 40);
    // The size is raised in the item and in its file so that the two still agree. The id stays the
    // same, which shows that an equal id is not enough to keep the panel.
    AnalyzerItem grownVideo = video;
    grownVideo.size = 50;
    grownVideo.files.front().size = 50;
    // Each row is judged against the one before it. A new total changes only the share, from 40 of
    // 100 to 40 of 200, and keeps the panel; a changed item or root makes a new one. The hint
    // without an item follows the same rule.
    const std::vector<Case> cases{
        {video, 100, "/scan", true, QStringLiteral("video title"), QStringLiteral("40% of scan")},
        {video, 200, "/scan", false, QStringLiteral("video title"), QStringLiteral("20% of scan")},
        {grownVideo, 200, "/scan", true, QStringLiteral("video title"), QStringLiteral("25% of scan")},
        {grownVideo, 200, "/other", true, QStringLiteral("video title"), QStringLiteral("25% of scan")},
        {std::nullopt, 200, "/other", true, {}, {}},
        {std::nullopt, 300, "/other", false, {}, {}},
    };
    AnalyzerInspector inspector;
    inspector.resize(340, 700);
    inspector.show();
    QPointer<QWidget> content;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.share.toStdString() + " " + each.root);
        inspector.setContent(each.item, each.total, each.root);
        // Clears away the replaced panel before the search, so its labels cannot be found and the
        // pointer to it is already null.
        deleteRetired();
        QWidget* shown =
            shownIn<QLabel>(inspector, each.title.isEmpty() ? "inspectorEmpty" : "inspectorTitle")
                .front()
                ->parentWidget();
        // Null means the old panel was destroyed. Without that test a new panel placed at the same
        // address could pass for the old one. In the first round nothing is stored yet, which
        // counts as made again.
        EXPECT_EQ(content.isNull() || content != shown, each.madeAgain);
        content = shown;
        if (!each.title.isEmpty()) {
            EXPECT_EQ(shownText(inspector, "inspectorTitle"), each.title);
            EXPECT_EQ(shownText(inspector, "inspectorShare"), each.share);
        }
    }
}

} // namespace
} // namespace sorvane
