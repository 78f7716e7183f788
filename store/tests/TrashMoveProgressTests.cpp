// A move to the Trash as its screen follows it: its progress from the worker, a Cancel that stops
// after the item being moved, and a report that belongs to the screen that started the move. Real
// files, a real Trash in a temporary home.

#include "StoreTestSupport.h"
#include "TrashHome.h"

#include <sorvane/core/FileIdentity.h>

namespace sorvane {
namespace {

using namespace testsupport;
namespace fs = std::filesystem;

class TrashMoveProgressTests : public StoreFixture {
protected:
    TrashMoveProgressTests() {
        items = TrashHome::instance().freshFolder(
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        makeStore();
    }
    // Queues `count` new files as a screen does.
    std::vector<fs::path> queueFiles(int count) {
        auto queued = queuedNewFiles(items, count);
        std::vector<fs::path> paths;
        for (const auto& item : queued) {
            paths.emplace_back(item.path);
        }
        store->setDeletionQueue(DeletionQueue{std::move(queued)});
        return paths;
    }
    fs::path items;
};

TEST_F(TrashMoveProgressTests, ProgressRunsFromTheFirstItemToTheLastAndBelongsToTheMovingScreen) {
    queueFiles(40);
    std::vector<TrashMoveProgress> seen;
    QObject::connect(store.get(), &ScanStore::trashMoveProgressChanged, store.get(), [&] {
        if (store->trashMoveProgress()) {
            seen.push_back(*store->trashMoveProgress());
        }
    });

    store->moveDeletionQueueToTrash();
    // Shown at once, before the worker says anything.
    EXPECT_EQ(store->trashMoveProgress(), (TrashMoveProgress{0, 40}));
    EXPECT_TRUE(store->isMovingToTrash(TrashMoveOrigin::deletionQueue));
    EXPECT_FALSE(store->isMovingToTrash(TrashMoveOrigin::smartScan));
    EXPECT_FALSE(store->isMovingToTrash(TrashMoveOrigin::duplicates));
    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));

    EXPECT_FALSE(store->trashMoveProgress());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), (TrashMoveProgress{40, 40}));
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].total, 40U);
        EXPECT_LE(seen[i - 1].done, seen[i].done);
    }
    EXPECT_EQ(store->deletionQueueMessage(), "Moved 40 items to Trash.");
}

TEST_F(TrashMoveProgressTests, CancelStopsAfterTheItemBeingMovedAndTheReportSaysHowManyMoved) {
    const auto paths = queueFiles(3000);
    const std::size_t trashedBefore = TrashHome::instance().trashedCount();

    store->moveDeletionQueueToTrash();
    store->cancelTrashMove();
    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));

    std::size_t left = 0;
    for (const auto& path : paths) {
        left += fs::exists(path) ? 1U : 0U;
    }
    const std::size_t moved = paths.size() - left;
    EXPECT_GT(left, 0U) << "the move ran to its end";
    // Every item either moved whole or stayed put, and still queued.
    EXPECT_EQ(TrashHome::instance().trashedCount(), trashedBefore + moved);
    EXPECT_EQ(store->deletionQueue().items().size(), left);
    EXPECT_EQ(store->deletionQueueMessage(),
              "Moved " + std::to_string(moved) + (moved == 1 ? " item" : " items") + " to Trash.");
    EXPECT_FALSE(store->trashMoveProgress());
}

TEST_F(TrashMoveProgressTests, EachMovesReportBelongsToTheScreenThatStartedIt) {
    const auto origins = {TrashMoveOrigin::deletionQueue, TrashMoveOrigin::smartScan,
                          TrashMoveOrigin::duplicates};
    const auto heldBy = [&](TrashMoveOrigin owner) {
        for (const auto origin : origins) {
            EXPECT_EQ(store->deletionQueueMessage(origin).has_value(), origin == owner)
                << static_cast<int>(origin);
        }
    };

    // The queue's move, with a failure, as the Old & Large review makes it.
    auto queued = queuedNewFiles(items, 2);
    fs::remove(queued[1].path);
    store->setDeletionQueue(DeletionQueue{std::move(queued)});
    store->moveDeletionQueueToTrash();
    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
    heldBy(TrashMoveOrigin::deletionQueue);

    // A Smart Scan move: its report is the Smart Scan's alone.
    const fs::path cache = items / "cache.bin";
    writeFile(cache, "cache");
    SmartScanItem listed{"cache.bin", cache.string(), 5};
    listed.identity = FileIdentity::at(cache.string());
    tallisk->enqueueSmartScan(
        {}, SmartScanResult{
                {SmartScanCategory{"userCaches", "User Caches", "", items.string(), true, {listed}}}, {}});
    store->startSmartScan();
    ASSERT_TRUE(spinUntil([&] { return !store->smartScanTask(); }));
    tallisk->enqueueSmartScan({}, SmartScanResult{});
    store->moveSelectedSmartItemsToTrash();
    EXPECT_TRUE(store->isMovingToTrash(TrashMoveOrigin::smartScan));
    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
    heldBy(TrashMoveOrigin::smartScan);
    EXPECT_EQ(store->deletionQueueMessage(TrashMoveOrigin::smartScan), "Moved 1 item to Trash.");

    // Queueing speaks for the queue again.
    store->setDeletionQueueMessage("Moved 1 item to Trash.");
    heldBy(TrashMoveOrigin::deletionQueue);
}

} // namespace
} // namespace sorvane
