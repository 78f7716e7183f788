// The results browser over a real store with the fake scanner: the invitation, the mode picker, the
// folder tree, the breadcrumbs, the filter bar, the comparison and a failed folder load.

#include "BrowserSamples.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <sorvane/core/ScanSearchIndex.h>
#include <sorvane/views/browser/BrowserDerivation.h>
#include <sorvane/views/browser/ScanResultsView.h>
#include <sorvane/views/charts/ChartCanvas.h>
#include <sorvane/views/cleanup/CleanupView.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/ElidedLabel.h>

namespace sorvane {
namespace {

using namespace browsertests;
using namespace testsupport;

class ScanResultsViewTests : public StoreFixture {
protected:
    void SetUp() override {
        makeStore();
        view = std::make_unique<ScanResultsView>(*store);
        view->resize(1200, 900);
        view->show();
    }
    void TearDown() override { view.reset(); }

    template <class T> T* child(const QString& objectName) {
        for (T* found : view->findChildren<T*>(objectName)) {
            if (found->isVisibleTo(view.get())) {
                return found;
            }
        }
        return nullptr;
    }
    void click(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisibleTo(view.get()));
        button->click();
    }
    void showResult(TreeNode root) { access().setResult(resultOf(std::move(root), 4)); }
    [[nodiscard]] std::string focusedPath() const {
        return store->focusedNode() ? store->focusedNode()->path : std::string{"<none>"};
    }
    [[nodiscard]] std::vector<QString> crumbTitles() {
        std::vector<QString> titles;
        for (auto* crumb : view->findChildren<QToolButton*>(QStringLiteral("crumb"))) {
            if (crumb->isVisibleTo(view.get())) {
                titles.push_back(crumb->accessibleName());
            }
        }
        return titles;
    }
    [[nodiscard]] std::vector<QString> figureTitles() {
        std::vector<QString> titles;
        for (auto* title : view->findChildren<QLabel*>(QStringLiteral("figureTitle"))) {
            titles.push_back(title->text());
        }
        return titles;
    }
    // Clicks the row of `path` among the top row and its children.
    void clickTreeRow(QTreeView& tree, const QString& path) {
        const QModelIndex top = tree.model()->index(0, 0);
        tree.expand(top);
        QCoreApplication::processEvents();
        for (int row = -1; row < tree.model()->rowCount(top); ++row) {
            const QModelIndex at = row < 0 ? top : tree.model()->index(row, 0, top);
            if (at.data(Qt::UserRole + 4).toString() == path) {
                QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(at).center());
                return;
            }
        }
        ADD_FAILURE() << "no row for " << path.toStdString();
    }

    std::unique_ptr<ScanResultsView> view;
};

TEST_F(ScanResultsViewTests, WithoutAResultInvitesToChooseAFolderOrScanHome) {
    EXPECT_NE(child<QWidget>(QStringLiteral("resultsInvitation")), nullptr);
    EXPECT_EQ(child<QWidget>(QStringLiteral("resultsBrowser")), nullptr);

    picker->answers.push_back((folder / "chosen").string());
    scanner->enqueue({{FakeScanner::Hold{}}, CancellationError{}});
    click(child<QPushButton>(QStringLiteral("invitationChooseFolder")));
    ASSERT_EQ(picker->panels.size(), 1U);
    ASSERT_TRUE(spinUntil([&] { return scanner->callCount() == 1; }));
    EXPECT_EQ(scanner->calls()[0].targetPath, (folder / "chosen").string());
    // Until the scan's first snapshot there is still nothing to browse.
    EXPECT_NE(child<QWidget>(QStringLiteral("resultsInvitation")), nullptr);
    store->cancelScan();
    ASSERT_TRUE(spinUntil([&] { return !store->scanTask(); }));

    scanner->enqueue({{}, resultOf(dir("/home", {file("/home/a", 5)}))});
    click(child<QPushButton>(QStringLiteral("invitationScanHome")));
    ASSERT_TRUE(spinUntil([&] { return scanner->callCount() == 2 && store->result(); }));
    EXPECT_NE(child<QWidget>(QStringLiteral("resultsBrowser")), nullptr);
}

// The chart modes draw the focus and follow it; choosing a tile focuses its node.
TEST_F(ScanResultsViewTests, TheChartsDrawTheFocusAndAChosenTileBecomesTheFocus) {
    showResult(sampleTree());
    store->setFocusedNode(*BrowserTree::findNode("/t/b", store->result()->root));
    for (const char* mode : {"treemap", "sunburst"}) {
        SCOPED_TRACE(mode);
        click(child<QToolButton>(QStringLiteral("mode.") + QLatin1String(mode)));
        auto* chart = child<ChartCanvas>(QStringLiteral("charts.") + QLatin1String(mode));
        ASSERT_NE(chart, nullptr);
        EXPECT_NE(child<QWidget>(QStringLiteral("charts.legend")), nullptr);
        EXPECT_EQ(chart->root().path, "/t/b");

        store->setFocusedNode(*BrowserTree::findNode("/t", store->result()->root));
        EXPECT_EQ(chart->root().path, "/t");
        store->setFocusedNode(*BrowserTree::findNode("/t/b", store->result()->root));
        EXPECT_EQ(chart->root().path, "/t/b");
    }
    // /t/b holds one folder, which fills the treemap: a click in its middle chooses it.
    click(child<QToolButton>(QStringLiteral("mode.treemap")));
    auto* treemap = child<ChartCanvas>(QStringLiteral("charts.treemap"));
    QTest::mouseClick(treemap, Qt::LeftButton, {}, treemap->rect().center());
    EXPECT_EQ(focusedPath(), "/t/b/c");
    EXPECT_EQ(treemap->root().path, "/t/b/c");
}

// The cleanup mode shows the recommendations of the whole filtered tree; its developer switch makes
// the browser recompute them.
TEST_F(ScanResultsViewTests, TheCleanupModeShowsTheBrowsersRecommendations) {
    showResult(sampleTree());
    store->setFocusedNode(*BrowserTree::findNode("/t/b", store->result()->root));
    click(child<QToolButton>(QStringLiteral("mode.cleanup")));
    auto* cleanup = child<CleanupView>(QStringLiteral("cleanupView"));
    ASSERT_NE(cleanup, nullptr);
    EXPECT_EQ(cleanup->recommendations(), view->recommendations());

    auto* developer = child<QAbstractButton>(QStringLiteral("developerMode"));
    ASSERT_NE(developer, nullptr);
    developer->click();
    EXPECT_TRUE(view->includeDeveloperCleanup());
    EXPECT_TRUE(cleanup->includesDeveloperCleanup());
    EXPECT_EQ(cleanup->recommendations(), view->recommendations());
}

TEST_F(ScanResultsViewTests, TheModePickerSwitchesTheContentAndKeepsTheFocus) {
    showResult(sampleTree());
    store->setFocusedNode(*BrowserTree::findNode("/t/b", store->result()->root));

    struct Case {
        const char* mode;
        bool list;
        bool tree;
    };
    const std::vector<Case> cases{
        {"largest", true, true},  {"tree", false, true},     {"cleanup", false, false},
        {"treemap", true, false}, {"sunburst", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        click(child<QToolButton>(QStringLiteral("mode.") + QLatin1String(c.mode)));
        EXPECT_EQ(qtText(rawValue(view->chartMode())), QLatin1String(c.mode));
        EXPECT_NE(child<QWidget>(QStringLiteral("modeContent.") + QLatin1String(c.mode)), nullptr);
        EXPECT_EQ(child<QListView>(QStringLiteral("largestFiles")) != nullptr, c.list);
        EXPECT_EQ(child<QTreeView>(QStringLiteral("folderTree")) != nullptr, c.tree);
        EXPECT_EQ(crumbTitles(), (std::vector<QString>{QStringLiteral("t"), QStringLiteral("b")}));
        if (auto* tree = child<QTreeView>(QStringLiteral("folderTree"))) {
            EXPECT_EQ(tree->model()->index(0, 0).data().toString(), QStringLiteral("b"));
        }
    }
    EXPECT_EQ(focusedPath(), "/t/b");

    view->setChartMode(ResultsMode::tree);
    EXPECT_TRUE(child<QToolButton>(QStringLiteral("mode.tree"))->isChecked());
    EXPECT_FALSE(child<QToolButton>(QStringLiteral("mode.sunburst"))->isChecked());
}

TEST_F(ScanResultsViewTests, RecommendsOnlyInCleanupModeOverTheWholeFilteredTree) {
    showResult(sampleTree());
    EXPECT_TRUE(view->recommendations().empty());
    click(child<QToolButton>(QStringLiteral("mode.cleanup")));
    // The fixture's engine has no rules: nothing to recommend, and no failure either.
    EXPECT_TRUE(view->recommendations().empty());
    view->setIncludeDeveloperCleanup(true);
    EXPECT_TRUE(view->includeDeveloperCleanup());
}

TEST_F(ScanResultsViewTests, ChoosingAFolderInTheTreeFocusesItAndLoadsItWhenIncomplete) {
    TreeNode root =
        dir("/t", {dir("/t/big", {file("/t/big/x", 50)}, false, true), file("/t/file.bin", 10)}, false, true);
    showResult(root);
    click(child<QToolButton>(QStringLiteral("mode.tree")));
    auto* tree = child<QTreeView>(QStringLiteral("folderTree"));
    ASSERT_NE(tree, nullptr);

    clickTreeRow(*tree, QStringLiteral("/t/file.bin"));
    EXPECT_EQ(focusedPath(), "<none>");

    // The background load of the folder fails: the failure is shown beside it.
    scanner->enqueue({{}, std::string{"the disk went away"}});
    clickTreeRow(*tree, QStringLiteral("/t/big"));
    EXPECT_EQ(focusedPath(), "/t/big");
    ASSERT_FALSE(store->prioritizedDirectoryPaths().empty());
    EXPECT_EQ(store->prioritizedDirectoryPaths().front(), "/t/big");
    ASSERT_TRUE(spinUntil([&] { return scanner->callCount() == 1 && !store->hasDirectoryLoadTask(); }));
    EXPECT_EQ(tree->model()->index(0, 0).data().toString(), QStringLiteral("big"));

    ASSERT_TRUE(store->directoryLoadError());
    auto* error = child<ElidedLabel>(QStringLiteral("directoryLoadErrorText"));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->text().startsWith(QStringLiteral("/t/big: ")));
    EXPECT_TRUE(error->text().contains(QStringLiteral("the disk went away")));
    EXPECT_TRUE(
        tree->model()->index(0, 0).data(Qt::ToolTipRole).toString().contains(QStringLiteral("went away")));
}

TEST_F(ScanResultsViewTests, ANewSnapshotKeepsTheOpenFoldersOpen) {
    showResult(sampleTree());
    click(child<QToolButton>(QStringLiteral("mode.tree")));
    auto* tree = child<QTreeView>(QStringLiteral("folderTree"));
    ASSERT_NE(tree, nullptr);
    const QModelIndex top = tree->model()->index(0, 0);
    tree->expand(top);
    QCoreApplication::processEvents();
    tree->expand(tree->model()->index(1, 0, top)); // "b"

    showResult(dir("/t", {dir("/t/b", {dir("/t/b/c", {file("/t/b/c/new.bin", 3)})}), file("/t/z", 1)}));
    const QModelIndex newTop = tree->model()->index(0, 0);
    EXPECT_TRUE(tree->isExpanded(newTop));
    const QModelIndex b = tree->model()->index(0, 0, newTop);
    EXPECT_EQ(b.data().toString(), QStringLiteral("b"));
    EXPECT_TRUE(tree->isExpanded(b));
    EXPECT_FALSE(tree->isExpanded(tree->model()->index(0, 0, b)));
}

TEST_F(ScanResultsViewTests, CrumbsAndTheBackButtonFocusTheChosenFolder) {
    showResult(sampleTree());
    EXPECT_EQ(crumbTitles(), std::vector<QString>{QStringLiteral("t")});
    EXPECT_FALSE(child<QToolButton>(QStringLiteral("breadcrumbBack"))->isEnabled());

    store->setFocusedNode(*BrowserTree::findNode("/t/b/c", store->result()->root));
    EXPECT_EQ(crumbTitles(),
              (std::vector<QString>{QStringLiteral("t"), QStringLiteral("b"), QStringLiteral("c")}));
    click(child<QToolButton>(QStringLiteral("breadcrumbBack")));
    EXPECT_EQ(focusedPath(), "/t/b");
    EXPECT_EQ(crumbTitles(), (std::vector<QString>{QStringLiteral("t"), QStringLiteral("b")}));

    auto crumbs = view->findChildren<QToolButton*>(QStringLiteral("crumb"));
    ASSERT_EQ(crumbs.size(), 2);
    click(crumbs[1]);
    EXPECT_EQ(focusedPath(), "/t/b");
    click(view->findChildren<QToolButton*>(QStringLiteral("crumb"))[0]);
    EXPECT_EQ(focusedPath(), "/t");
    EXPECT_EQ(crumbTitles(), std::vector<QString>{QStringLiteral("t")});
}

TEST_F(ScanResultsViewTests, TheFilterBarWritesTheStoresFilterAndShowsTheMatches) {
    showResult(sampleTree());
    store->setFocusedNode(*BrowserTree::findNode("/t/a", store->result()->root));
    EXPECT_EQ(child<QLabel>(QStringLiteral("filterMatches")), nullptr);
    EXPECT_EQ(figureTitles().front(), QStringLiteral("Total"));

    QTest::keyClicks(child<QLineEdit>(QStringLiteral("filterQuery")), QStringLiteral("deep"));
    EXPECT_EQ(store->filter().query, "deep");
    ASSERT_NE(child<QLabel>(QStringLiteral("filterMatches")), nullptr);
    const auto filtered =
        ScanSearchIndex::filter(*store->result(), store->filter(), std::chrono::system_clock::now());
    EXPECT_EQ(child<QLabel>(QStringLiteral("filterMatches"))->text(),
              QString::number(filtered.matchCount) + QStringLiteral(" matches"));
    EXPECT_EQ(figureTitles().front(), QStringLiteral("Filtered"));
    // The focused folder is filtered away: the root stands in, and the store keeps the focus.
    EXPECT_EQ(crumbTitles(), std::vector<QString>{QStringLiteral("t")});
    EXPECT_EQ(focusedPath(), "/t/a");

    auto* minimum = child<QLineEdit>(QStringLiteral("filterMinimumSize"));
    QTest::keyClicks(minimum, QStringLiteral("1.5"));
    EXPECT_EQ(store->filter().minimumSizeBytes, 1'500'000U);
    QTest::keyClicks(minimum, QStringLiteral("x"));
    EXPECT_EQ(store->filter().minimumSizeBytes, std::nullopt);
    EXPECT_EQ(minimum->text(), QStringLiteral("1.5x"));

    click(child<QToolButton>(QStringLiteral("filterClear")));
    EXPECT_EQ(store->filter(), ScanFilter{});
    EXPECT_TRUE(minimum->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(QStringLiteral("filterQuery"))->text().isEmpty());
    EXPECT_EQ(child<QLabel>(QStringLiteral("filterMatches")), nullptr);
    EXPECT_EQ(crumbTitles(), (std::vector<QString>{QStringLiteral("t"), QStringLiteral("a")}));

    // A filter reset elsewhere shows in the query field; the number fields keep their text.
    QTest::keyClicks(minimum, QStringLiteral("2"));
    store->setFilter(ScanFilter{"elsewhere"});
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("filterQuery"))->text(), QStringLiteral("elsewhere"));
    store->setFilter(ScanFilter{});
    EXPECT_EQ(minimum->text(), QStringLiteral("2"));
}

TEST_F(ScanResultsViewTests, ShowsTheComparisonOnlyWithAPreviousScan) {
    const std::string path = folder.string();
    scanToEnd(path, {{}, resultOf(dir(path, {file(path + "/a", 5)}))});
    ASSERT_TRUE(store->result());
    EXPECT_EQ(child<QWidget>(QStringLiteral("snapshotCompare")), nullptr);

    scanToEnd(path, {{}, resultOf(dir(path, {file(path + "/a", 5), file(path + "/b", 2'000'000)}))});
    ASSERT_TRUE(spinUntil([&] { return store->snapshotComparison().has_value(); }));
    ASSERT_NE(child<QWidget>(QStringLiteral("snapshotCompare")), nullptr);
    std::vector<QString> values;
    for (auto* value : view->findChildren<QLabel*>(QStringLiteral("compareFigureValue"))) {
        values.push_back(value->text());
    }
    EXPECT_EQ(values.front(), QStringLiteral("+2 MB"));
}

} // namespace
} // namespace sorvane
