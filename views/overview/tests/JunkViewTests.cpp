// The Junk screen over a real store with the fake scanner, on a caches folder of the test's own: the
// scanning, result and empty states, the filter, picking folders in the map and the list, queueing
// them for review and moving them to a real Trash in a temporary home.

#include "ScreenReader.h"

#include <QAccessible>
#include <sorvane/core/Format.h>
#include <sorvane/views/kit/QtText.h>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <StoreTestSupport.h>
#include <TrashHome.h>
#include <sorvane/testsupport/ScopedEnvironment.h>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/EmptyStateView.h>
#include <sorvane/views/kit/WorkspaceBadge.h>
#include <sorvane/views/kit/WorkspaceHeader.h>
#include <sorvane/views/kit/WorkspaceStyle.h>
#include <sorvane/views/overview/CacheHistoryChart.h>
#include <sorvane/views/overview/CacheMapView.h>
#include <sorvane/views/overview/JunkView.h>

namespace sorvane::testsupport {
namespace {

class JunkViewTests : public StoreFixture {
protected:
    JunkViewTests() {
        // The Trash's home comes first: GIO reads HOME once. The caches lie outside that home, so the
        // store takes them as they are rather than below the real home.
        static_cast<void>(TrashHome::instance());
        cache = folder / "cache";
        environment.set("XDG_CACHE_HOME", cache.c_str());
        writeFile(cache / "google-chrome/Default/index", "chrome");
        writeFile(cache / "pip/http/wheel", "pip");
        writeFile(cache / "fontconfig/fonts", "fonts");
    }
    ~JunkViewTests() override { view.reset(); }

    // The caches as the scanner reports them, chrome's size given; a gathered node last.
    [[nodiscard]] ScanResult cachesScan(std::uint64_t chromeSize = 600'000) const {
        TreeNode smaller = file(cache.string(), 4'000);
        smaller.name = "Smaller items";
        smaller.isAggregate = true;
        ScanResult result = resultOf(
            dir(cache.string(),
                {dir((cache / "google-chrome").string(),
                     {file((cache / "google-chrome/Default").string(), chromeSize)}),
                 dir((cache / "pip").string(), {file((cache / "pip/http").string(), 300'000)}),
                 dir((cache / "fontconfig").string(), {file((cache / "fontconfig/fonts").string(), 50'000)}),
                 smaller}),
            1234);
        return result;
    }

    void open() {
        if (!store) {
            makeStore();
        }
        view = std::make_unique<JunkView>(*store);
        view->resize(1300, 900);
        view->show();
        settle();
    }
    // Opens the screen the way the section does, and lets the caches scan finish.
    void openWithResult(ScanResult result) {
        makeStore();
        scanner->enqueue({{}, std::move(result)});
        store->navigate(AppSection::junk);
        ASSERT_TRUE(spinUntil([&] { return !store->scanTask(); }));
        open();
    }
    static void settle() { spinFor(std::chrono::milliseconds{20}); }

    template <class T = QWidget> T* find(const char* name) const {
        return view->findChild<T*>(QLatin1String(name));
    }
    [[nodiscard]] QString text(const char* name) const {
        if (auto* label = find<QLabel>(name)) {
            return label->text();
        }
        if (auto* elided = find<ElidedLabel>(name)) {
            return elided->text();
        }
        return QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }
    [[nodiscard]] bool shows(const char* name) const {
        auto* widget = find(name);
        return widget != nullptr && widget->isVisibleTo(view.get());
    }
    void click(const char* name) {
        auto* button = find<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisibleTo(view.get())) << name;
        clickAt(button, button->rect().center());
    }
    static void clickAt(QWidget* target, QPoint point) {
        ASSERT_NE(target, nullptr);
        QTest::mousePress(target, Qt::LeftButton, {}, point);
        QTest::mouseRelease(target, Qt::LeftButton, {}, point);
        settle();
    }
    void clickTile(const std::string& name) {
        auto* map = find<CacheMapView>("cacheMap");
        ASSERT_NE(map, nullptr);
        for (const auto& tile : map->tiles()) {
            if (tile.node.name == name) {
                clickAt(
                    map,
                    QPointF{tile.rect.x + tile.rect.width / 2, tile.rect.y + tile.rect.height / 2}.toPoint());
                return;
            }
        }
        FAIL() << "no tile " << name;
    }
    void clickRow(const std::string& name) {
        auto* list = find<QListView>("cacheList");
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data().toString() == QString::fromStdString(name)) {
                clickAt(list->viewport(), list->visualRect(index).center());
                return;
            }
        }
        FAIL() << "no row " << name;
    }
    [[nodiscard]] std::vector<std::string> rowNames() const {
        std::vector<std::string> names;
        auto* list = find<QListView>("cacheList");
        for (int row = 0; list != nullptr && row < list->model()->rowCount(); ++row) {
            names.push_back(list->model()->index(row, 0).data().toString().toStdString());
        }
        return names;
    }
    [[nodiscard]] std::vector<std::string> tileNames() const {
        std::vector<std::string> names;
        if (auto* map = find<CacheMapView>("cacheMap")) {
            for (const auto& tile : map->tiles()) {
                names.push_back(tile.node.name);
            }
        }
        return names;
    }
    [[nodiscard]] std::vector<std::string> queuedPaths() const {
        std::vector<std::string> paths;
        for (const auto& item : store->deletionQueue().items()) {
            paths.push_back(item.path);
        }
        return paths;
    }

    // The caches folder as the header names it: here outside the home folder, so in full.
    [[nodiscard]] QString shortCachePath() const {
        return QString::fromStdString(WorkspaceStyle::shortPath(cache.string()));
    }

    std::filesystem::path cache;
    ScopedEnvironment environment;
    std::unique_ptr<JunkView> view;
};

TEST_F(JunkViewTests, TheCachesScanShowsItsProgressThenItsResult) {
    makeStore();
    open();
    EXPECT_TRUE(shows("junkEmpty"));
    scanner->enqueue({{ScanProgress{"", 3, 2, 950'000, cache.string(), false, false}, FakeScanner::Hold{},
                       cachesScan(), FakeScanner::Hold{}},
                      cachesScan()});
    store->navigate(AppSection::junk);
    ASSERT_TRUE(spinUntil([&] { return store->progress().has_value(); }));
    settle();
    EXPECT_TRUE(shows("junkScanning"));
    EXPECT_EQ(text("junkScanTitle"), "Scanning app caches\u2026");
    EXPECT_EQ(text("junkScanProgress"), QLocale{}.toString(3) + " files \u00B7 950 KB");
    EXPECT_TRUE(shows("cancelScan"));
    EXPECT_FALSE(find<QPushButton>("rescanCaches")->isEnabled());

    // A partial result shows as a result, with nothing to queue until the scan ends.
    scanner->release();
    ASSERT_TRUE(spinUntil([&] { return store->result().has_value(); }));
    settle();
    EXPECT_TRUE(shows("junkResult"));
    EXPECT_FALSE(find<QPushButton>("cleanCaches")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("queueFolder")->isEnabled());

    scanner->release();
    ASSERT_TRUE(spinUntil([&] { return !store->scanTask(); }));
    settle();
    EXPECT_EQ(view->findChild<WorkspaceHeader*>()->subtitle().toStdString(),
              QStringLiteral("%1 \u00B7 %2 files \u00B7 %3 folder \u00B7 %4 s")
                  .arg(shortCachePath(), QLocale{}.toString(1234), QLocale{}.toString(1))
                  .arg(store->result()->durationMs / 1000)
                  .toStdString());
    EXPECT_EQ(text("summaryTotal"), "954 KB");
    EXPECT_FALSE(find<WorkspaceBadge>("summaryGrowth")->isVisibleTo(view.get())); // the first scan
    EXPECT_EQ(text("summaryScanCount"), "1 saved cache scan");
    EXPECT_TRUE(find<QPushButton>("cleanCaches")->isEnabled());
    EXPECT_EQ(tileNames(), (std::vector<std::string>{"google-chrome", "pip", "fontconfig", "Smaller items"}));
    // With no pick yet, the first real folder is inspected.
    EXPECT_EQ(text("inspectorName"), "google-chrome");
    EXPECT_EQ(text("inspectorShare"), "62% of caches");
    EXPECT_EQ(text("inspectorNoGrowth"), "No recorded growth for this folder.");
    EXPECT_EQ(find<CacheMapView>("cacheMap")->selectedPath(), (cache / "google-chrome").string());
}

TEST_F(JunkViewTests, CancelStopsTheCachesScanAndLeavesTheEmptyState) {
    makeStore();
    scanner->enqueue({{FakeScanner::Hold{}}, cachesScan()});
    store->navigate(AppSection::junk);
    ASSERT_TRUE(spinUntil([&] { return scanner->isHolding(); }));
    open();
    EXPECT_TRUE(shows("junkScanning"));
    EXPECT_FALSE(shows("junkScanProgress")); // no progress record yet
    click("cancelScan");
    ASSERT_TRUE(spinUntil([&] { return !store->scanTask(); }));
    settle();
    EXPECT_TRUE(shows("junkEmpty"));
    EXPECT_EQ(find<EmptyStateView>("junkEmpty")->title(), "No cache scan loaded");
    EXPECT_TRUE(find<QPushButton>("rescanCaches")->isEnabled());
}

TEST_F(JunkViewTests, AScanOfAnotherFolderIsNeitherShownNorCancellableHere) {
    const std::string home = (folder / "elsewhere").string();
    std::filesystem::create_directories(home);
    makeStore();
    scanner->enqueue(
        {{ScanProgress{"", 9, 1, 5, home, false, false}, FakeScanner::Hold{}}, resultOf(dir(home, {}))});
    store->startScan(home, AppSection::analyzer);
    ASSERT_TRUE(spinUntil([&] { return store->progress().has_value(); }));
    open();
    EXPECT_TRUE(shows("junkEmpty"));
    EXPECT_EQ(find("cancelScan"), nullptr);
    EXPECT_EQ(find("junkScanning"), nullptr);
    scanner->release();
    ASSERT_TRUE(spinUntil([&] { return !store->scanTask(); }));
    settle();
    // Its finished result is not the caches' either.
    EXPECT_TRUE(shows("junkEmpty"));
    EXPECT_EQ(view->findChild<WorkspaceHeader*>()->subtitle(), shortCachePath());
}

TEST_F(JunkViewTests, WhileAnotherFolderIsScannedTheEmptyStateSaysWhichAndRescanWaitsForIt) {
    const std::string elsewhere = (folder / "Projects").string();
    std::filesystem::create_directories(elsewhere);
    makeStore();
    scanner->enqueue({{ScanProgress{"", 9, 1, 5, elsewhere, false, false}, FakeScanner::Hold{}},
                      resultOf(dir(elsewhere, {}))});
    store->startScan(elsewhere, AppSection::analyzer);
    ASSERT_TRUE(spinUntil([&] { return store->progress().has_value(); }));
    open();
    auto* empty = find<EmptyStateView>("junkEmpty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->title(), QStringLiteral("No cache scan loaded"));
    EXPECT_EQ(empty->description(),
              QStringLiteral("A scan of %1 is running. Rescan your app caches when it ends.")
                  .arg(QString::fromStdString(WorkspaceStyle::shortPath(elsewhere))));
    auto* rescan = find<QPushButton>("rescanCaches");
    EXPECT_FALSE(rescan->isEnabled());

    scanner->release();
    ASSERT_TRUE(spinUntil([&] { return !store->scanTask(); }));
    settle();
    EXPECT_EQ(find<EmptyStateView>("junkEmpty")->description(),
              QStringLiteral("Rescan your app caches to see their sizes."));
    ASSERT_TRUE(rescan->isEnabled());
    scanner->enqueue({{FakeScanner::Hold{}}, resultOf(dir(cache.string(), {}))});
    QTest::mousePress(rescan, Qt::LeftButton, {}, rescan->rect().center());
    QTest::mouseRelease(rescan, Qt::LeftButton, {}, rescan->rect().center());
    EXPECT_EQ(store->selectedPath(), cache.string());
    EXPECT_TRUE(shows("junkScanning"));
    scanner->release();
    ASSERT_TRUE(spinUntil([&] { return !store->scanTask(); }));
}

TEST_F(JunkViewTests, TheFilterNarrowsMapAndListAndCleanCachesQueuesWhatItShows) {
    openWithResult(cachesScan());
    int reviews = 0;
    QObject::connect(view.get(), &JunkView::reviewRequested, view.get(), [&] { ++reviews; });
    find<QLineEdit>("junkFilter")->setText(QStringLiteral("CHROME"));
    settle();
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"google-chrome"}));
    EXPECT_EQ(tileNames(), (std::vector<std::string>{"google-chrome"}));
    click("cleanCaches");
    EXPECT_EQ(queuedPaths(), (std::vector<std::string>{(cache / "google-chrome").string()}));
    EXPECT_EQ(reviews, 1);
    EXPECT_TRUE(view->showingCleanup());

    // Only the gathered node left: nothing to queue, but the review still opens.
    find<QLineEdit>("junkFilter")->setText(QStringLiteral("smaller"));
    settle();
    EXPECT_EQ(text("inspectorHint"), "Select a cache folder to inspect it.");
    click("cleanCaches");
    EXPECT_EQ(queuedPaths().size(), 1U);
    EXPECT_EQ(reviews, 2);

    find<QLineEdit>("junkFilter")->setText(QStringLiteral("nothing"));
    settle();
    EXPECT_TRUE(rowNames().empty());
    EXPECT_TRUE(tileNames().empty());
    EXPECT_FALSE(find<QPushButton>("cleanCaches")->isEnabled());
    view->reviewDismissed();
    EXPECT_FALSE(view->showingCleanup());
}

// A screen reader lists the blocks by name and size, sees the picked one, and picks with a press.
TEST_F(JunkViewTests, TheMapsBlocksAreNamedAndPickedForAScreenReader) {
    openWithResult(cachesScan());
    auto* map = find<CacheMapView>("cacheMap");
    QAccessibleInterface* blocks = QAccessible::queryAccessibleInterface(map);
    ASSERT_EQ(blocks->childCount(), static_cast<int>(map->tiles().size()));
    QAccessibleInterface* pip = nullptr;
    for (int index = 0; index < blocks->childCount(); ++index) {
        const TreeNode& node = map->tiles()[static_cast<std::size_t>(index)].node;
        QAccessibleInterface* block = blocks->child(index);
        EXPECT_EQ(block->text(QAccessible::Name), qtText(node.name + ", " + formatByteCount(node.size)));
        EXPECT_FALSE(block->rect().isEmpty());
        if (node.name == "pip") {
            pip = block;
        }
    }
    ASSERT_NE(pip, nullptr);
    EXPECT_FALSE(pip->state().selected);
    pip->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_EQ(view->selectedPath(), (cache / "pip").string());
    EXPECT_TRUE(pip->state().selected);

    // The Map and List segments follow the toggle action as they follow a click.
    toggleByScreenReader(*find<QWidget>("listMode"));
    EXPECT_FALSE(view->mapMode());
    toggleByScreenReader(*find<QWidget>("mapMode"));
    EXPECT_TRUE(view->mapMode());
}

TEST_F(JunkViewTests, FoldersArePickedInTheMapAndTheListAndAPickHiddenByTheFilterComesBack) {
    openWithResult(cachesScan());
    clickTile("pip");
    EXPECT_EQ(view->selectedPath(), (cache / "pip").string());
    EXPECT_EQ(text("inspectorName"), "pip");
    clickTile("Smaller items"); // a gathered block cannot be picked
    EXPECT_EQ(view->selectedPath(), (cache / "pip").string());

    // The arrow keys walk the blocks, largest first.
    auto* map = find<CacheMapView>("cacheMap");
    QTest::keyClick(map, Qt::Key_Right);
    settle();
    EXPECT_EQ(view->selectedPath(), (cache / "fontconfig").string());

    find<QLineEdit>("junkFilter")->setText(QStringLiteral("chrome"));
    settle();
    EXPECT_EQ(text("inspectorName"), "google-chrome");
    find<QLineEdit>("junkFilter")->clear();
    settle();
    EXPECT_EQ(text("inspectorName"), "fontconfig");

    // The list picks gathered nodes too.
    click("listMode");
    EXPECT_FALSE(view->mapMode());
    EXPECT_FALSE(map->isVisibleTo(view.get()));
    clickRow("Smaller items");
    EXPECT_EQ(view->selectedPath(), cache.string());
    EXPECT_EQ(text("inspectorName"), "Smaller items");
}

TEST_F(JunkViewTests, AGatheredRowIsDescribedButNeitherShownInTheFileManagerNorQueued) {
    openWithResult(cachesScan());
    int reviews = 0;
    QObject::connect(view.get(), &JunkView::reviewRequested, view.get(), [&] { ++reviews; });
    click("listMode");
    // A real folder picked after the gathered node gets its actions back.
    const struct {
        const char* row;
        bool actsOnIt;
    } picks[] = {{"pip", true}, {"Smaller items", false}, {"fontconfig", true}};
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.row);
        clickRow(pick.row);
        ASSERT_EQ(text("inspectorName"), pick.row);
        auto* reveal = find<QPushButton>("revealFolder");
        ASSERT_NE(reveal, nullptr);
        EXPECT_TRUE(reveal->isVisibleTo(view.get()));
        EXPECT_EQ(reveal->text(), "Show in File Manager");
        EXPECT_EQ(reveal->isEnabled(), pick.actsOnIt);
        EXPECT_EQ(find<QPushButton>("queueFolder")->isEnabled(), pick.actsOnIt);
    }

    // Pressed anyway, the gathered node's "Move to Trash" queues nothing: its path is the caches folder.
    clickRow("Smaller items");
    click("queueFolder");
    EXPECT_TRUE(queuedPaths().empty());
    EXPECT_EQ(reviews, 0);
}

TEST_F(JunkViewTests, TheInspectedFolderIsQueuedForReviewAndMovedToTheTrash) {
    const auto& trash = TrashHome::instance();
    const std::size_t trashedBefore = trash.trashedCount();
    openWithResult(cachesScan());
    int reviews = 0;
    QObject::connect(view.get(), &JunkView::reviewRequested, view.get(), [&] { ++reviews; });
    click("listMode");
    clickRow("pip");
    click("queueFolder");
    EXPECT_EQ(queuedPaths(), (std::vector<std::string>{(cache / "pip").string()}));
    EXPECT_EQ(reviews, 1);
    EXPECT_TRUE(std::filesystem::exists(cache / "pip")); // only queued

    // Queued twice, it stays one item; the report of an earlier move is cleared.
    store->setDeletionQueueMessage("Moved 3 items to Trash.");
    click("queueFolder");
    EXPECT_EQ(queuedPaths().size(), 1U);
    EXPECT_EQ(store->deletionQueueMessage(), std::nullopt);
    EXPECT_EQ(reviews, 2);

    store->moveDeletionQueueToTrash();
    ASSERT_TRUE(spinUntil([&] { return !std::filesystem::exists(cache / "pip"); }));
    ASSERT_TRUE(spinUntil([&] { return trash.trashedCount() == trashedBefore + 1; }));
    EXPECT_TRUE(std::filesystem::exists(cache / "google-chrome"));
}

TEST_F(JunkViewTests, ARescanShowsTheGrowthSinceTheLastScan) {
    openWithResult(cachesScan());
    scanner->enqueue({{}, cachesScan(900'000)});
    click("rescanCaches");
    ASSERT_TRUE(spinUntil([&] { return !store->scanTask(); }));
    settle();
    ASSERT_TRUE(store->snapshotComparison().has_value());
    auto* badge = find<WorkspaceBadge>("summaryGrowth");
    EXPECT_TRUE(badge->isVisibleTo(view.get()));
    EXPECT_EQ(badge->title(), "\u2197 +300 KB since last scan");
    EXPECT_EQ(text("summaryScanCount"), "2 saved cache scans");
    const auto& bars = find<CacheHistoryChart>("cacheHistoryChart")->bars();
    std::size_t scans = 0;
    for (const auto& bar : bars) {
        scans += bar.sizes.size();
    }
    EXPECT_EQ(scans, 2U);
    EXPECT_TRUE(bars.back().latest.has_value());
    EXPECT_EQ(text("inspectorName"), "google-chrome");
    EXPECT_EQ(text("growthName"), "google-chrome");
    EXPECT_EQ(text("growthSize"), "+300 KB");
}

} // namespace
} // namespace sorvane::testsupport
