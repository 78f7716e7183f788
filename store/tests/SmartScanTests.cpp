#include "StoreTestSupport.h"
#include "TrashHome.h"

#include <gmock/gmock.h>
#include <sorvane/core/FileIdentity.h>
#include <sorvane/core/Format.h>

namespace sorvane {
namespace {

using namespace testsupport;

// The item a walk lists for `path`, with the node it names now.
SmartScanItem itemAt(const std::filesystem::path& path, std::uint64_t size, bool isDirectory = false) {
    return SmartScanItem{
        path.filename().string(),       path.string(), size, isDirectory, FileCategory::other, distantPast,
        FileIdentity::at(path.string())};
}

SmartScanCategory category(std::string key, bool safe, std::vector<SmartScanItem> items) {
    return SmartScanCategory{key, key, "", "/", safe, std::move(items)};
}

class SmartScanTests : public StoreFixture {
protected:
    void runToEnd() {
        store->startSmartScan();
        ASSERT_TRUE(spinUntil([&] { return !store->smartScanTask(); }));
    }
};

TEST_F(SmartScanTests, ARunPublishesItsResultSelectsTheSafeItemsAndAnnouncesTheTotal) {
    makeStore();
    SmartScanResult found{{category("caches", true, {itemAt("/c/a", 1000), itemAt("/c/b", 500)}),
                           category("installers", false, {itemAt("/d/x.dmg", 2000)})},
                          {}};
    tallisk->enqueueSmartScan({SmartScanProgress{"Caches", 0, 6}}, found);
    tallisk->smartScanGate.close();
    store->startSmartScan();
    EXPECT_EQ(store->smartScanProgress()->label, "Preparing");
    EXPECT_EQ(store->smartScanProgress()->total, 6);
    ASSERT_TRUE(spinUntil([&] { return store->smartScanProgress()->label == "Caches"; }));
    tallisk->smartScanGate.open();
    ASSERT_TRUE(spinUntil([&] { return !store->smartScanTask(); }));

    ASSERT_TRUE(store->smartScanResult());
    EXPECT_FALSE(store->smartScanProgress());
    EXPECT_EQ(store->selectedSmartItems(), (std::unordered_set<std::string>{"/c/a", "/c/b"}));
    ASSERT_EQ(notifier->posted.size(), 1U);
    EXPECT_EQ(notifier->posted[0].first, "Smart Scan Complete");
    EXPECT_EQ(notifier->posted[0].second, formatByteCount(3500) + " is ready to review.");
}

TEST_F(SmartScanTests, NotificationBodiesForACleanAndAnUnsafeOnlyResult) {
    makeStore();
    tallisk->enqueueSmartScan({}, SmartScanResult{});
    runToEnd();
    tallisk->enqueueSmartScan({}, SmartScanResult{{category("old", false, {itemAt("/d/x.pkg", 7)})}, {}});
    runToEnd();
    ASSERT_EQ(notifier->posted.size(), 2U);
    EXPECT_EQ(notifier->posted[0].second, "Your computer is already clean.");
    EXPECT_EQ(notifier->posted[1].second, formatByteCount(7) + " is ready to review.");
    EXPECT_TRUE(store->selectedSmartItems().empty());
}

TEST_F(SmartScanTests, AFailureIsShownAndACancelIsNot) {
    makeStore();
    tallisk->enqueueSmartScan({}, std::string{"The disk went away."});
    runToEnd();
    EXPECT_EQ(store->smartScanError(), "The disk went away.");
    EXPECT_FALSE(store->smartScanResult());
    EXPECT_FALSE(store->smartScanProgress());

    tallisk->smartScanGate.close();
    tallisk->enqueueSmartScan({SmartScanProgress{"Logs", 1, 6}}, SmartScanResult{});
    store->startSmartScan();
    EXPECT_FALSE(store->smartScanError()); // the start clears it
    ASSERT_TRUE(spinUntil([&] { return tallisk->smartScanGate.waiting() == 1; }));
    store->cancelSmartScan();
    EXPECT_FALSE(store->smartScanTask());
    EXPECT_FALSE(store->smartScanProgress());
    spinFor(std::chrono::milliseconds{50}); // the cancelled run's queued progress and end
    EXPECT_FALSE(store->smartScanProgress());
    EXPECT_FALSE(store->smartScanResult());
    EXPECT_FALSE(store->smartScanError());
    EXPECT_TRUE(notifier->posted.empty());
}

TEST_F(SmartScanTests, ASupersededRunLeavesTheNewerRunAlone) {
    makeStore();
    tallisk->smartScanGate.close();
    tallisk->enqueueSmartScan({}, SmartScanResult{{category("old", true, {itemAt("/old", 1)})}, {}});
    tallisk->enqueueSmartScan({}, SmartScanResult{{category("new", true, {itemAt("/new", 1)})}, {}});
    store->startSmartScan();
    ASSERT_TRUE(spinUntil([&] { return tallisk->smartScanGate.waiting() == 1; }));
    store->startSmartScan();
    tallisk->smartScanGate.open();
    ASSERT_TRUE(spinUntil([&] { return !store->smartScanTask(); }));
    spinFor(std::chrono::milliseconds{20});
    EXPECT_EQ(store->selectedSmartItems(), (std::unordered_set<std::string>{"/new"}));
    EXPECT_EQ(notifier->posted.size(), 1U);
}

TEST_F(SmartScanTests, TogglingTwiceRestoresTheSelectionAndNotifiesEachTime) {
    makeStore();
    SignalCounter changes{*store, &ScanStore::selectedSmartItemsChanged};
    store->toggleSmartItem(itemAt("/c/a", 1));
    EXPECT_TRUE(store->selectedSmartItems().contains("/c/a"));
    store->toggleSmartItem(itemAt("/c/a", 1));
    EXPECT_TRUE(store->selectedSmartItems().empty());
    EXPECT_EQ(changes.count, 2);
}

TEST_F(SmartScanTests, MovingReportsEachItemThenStartsANewRun) {
    const auto items = TrashHome::instance().freshFolder("smart-scan");
    makeStore();
    // Nothing happens without a result.
    store->moveSelectedSmartItemsToTrash();
    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
    EXPECT_FALSE(store->deletionQueueMessage());
    EXPECT_FALSE(store->smartScanTask());

    std::vector<SmartScanItem> entries;
    for (int i = 0; i < 7; ++i) {
        const auto path = items / ("item" + std::to_string(i));
        if (i >= 5) {
            writeFile(path, "x"); // the first five are gone from disk
        }
        entries.push_back(itemAt(path, 1));
    }
    tallisk->enqueueSmartScan({}, SmartScanResult{{category("caches", true, entries)}, {}});
    runToEnd();
    ASSERT_EQ(store->selectedSmartItems().size(), 7U);

    const int overviewsBefore = tallisk->overviewCalls.load();
    tallisk->smartScanGate.close();
    store->moveSelectedSmartItemsToTrash();
    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
    ASSERT_TRUE(store->deletionQueueMessage());
    EXPECT_THAT(*store->deletionQueueMessage(), ::testing::StartsWith("Moved 2. Failed: item0: "));
    EXPECT_THAT(*store->deletionQueueMessage(), ::testing::HasSubstr("; item2: "));
    EXPECT_THAT(*store->deletionQueueMessage(), ::testing::Not(::testing::HasSubstr("item3")));
    EXPECT_FALSE(std::filesystem::exists(items / "item5"));
    // The new run has started: its start emptied the selection and the result.
    EXPECT_TRUE(store->smartScanTask());
    EXPECT_TRUE(store->selectedSmartItems().empty());
    EXPECT_FALSE(store->smartScanResult());
    EXPECT_TRUE(spinUntil([&] { return tallisk->overviewCalls.load() > overviewsBefore; }));
    tallisk->smartScanGate.open();
}

TEST_F(SmartScanTests, AnItemListedTwiceOrInsideAChosenFolderMovesOnce) {
    const auto items = TrashHome::instance().freshFolder("smart-scan-nested");
    makeStore();
    writeFile(items / "app" / "debug.log", "log");
    writeFile(items / "app" / "data.bin", "data");
    const SmartScanItem folder = itemAt(items / "app", 7, true);
    const SmartScanItem log = itemAt(items / "app" / "debug.log", 3);
    tallisk->enqueueSmartScan(
        {}, SmartScanResult{{category("logs", true, {log, itemAt(items / "gone.log", 1)}),
                             category("caches", true, {folder}), category("junk", true, {log})},
                            {}});
    runToEnd();
    const std::size_t trashedBefore = TrashHome::instance().trashedCount();
    tallisk->smartScanGate.close();
    store->moveSelectedSmartItemsToTrash();
    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
    ASSERT_TRUE(store->deletionQueueMessage());
    const std::string& message = *store->deletionQueueMessage();
    EXPECT_THAT(message, ::testing::StartsWith("Moved 2. Failed: gone.log: "));
    EXPECT_THAT(message, ::testing::Not(::testing::HasSubstr("debug.log")));
    EXPECT_EQ(TrashHome::instance().trashedCount(), trashedBefore + 1);
    EXPECT_FALSE(std::filesystem::exists(items / "app"));
    tallisk->smartScanGate.open();
}

TEST_F(SmartScanTests, MovingNothingSelectedStillReportsAndStartsANewRun) {
    makeStore();
    tallisk->enqueueSmartScan({}, SmartScanResult{{category("old", false, {itemAt("/nowhere/x", 1)})}, {}});
    runToEnd();
    tallisk->smartScanGate.close(); // holds the new run, so it is seen running
    store->moveSelectedSmartItemsToTrash();
    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
    EXPECT_EQ(store->deletionQueueMessage(), "Moved 0 items to Trash.");
    EXPECT_TRUE(store->smartScanTask());
    tallisk->smartScanGate.open();
    ASSERT_TRUE(spinUntil([&] { return !store->smartScanTask(); }));
}

} // namespace
} // namespace sorvane
