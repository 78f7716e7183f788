// Each road to the Trash takes only what the user saw: a real Trash in a temporary home, an item seen
// through the road's own listing, then a change made between seeing and moving, as another program
// (or the user in a terminal) could make it.

#include "StoreTestSupport.h"
#include "TrashHome.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sorvane/core/FileIdentity.h>
#include <sorvane/services/platform/Trash.h>
#include <sorvane/testsupport/DeepFolder.h>
#include <sorvane/testsupport/FileClock.h>
#include <sorvane/testsupport/ItemChanges.h>

namespace sorvane {
namespace {

namespace fs = std::filesystem;
using namespace testsupport;
using ::testing::HasSubstr;

// How the user saw the item and asked for its move.
enum class Road {
    queue,     // queued from a scan (cleanup, Junk), moved from the review
    batch,     // queued as one group on a worker (Old & Large's review), moved from the review
    smartScan, // listed by a Smart Scan, moved after its confirmation
};

// The changes every road must survive, and one more: the user threw the item away in the file manager.
const std::vector<ItemChange>& changes() {
    static const std::vector<ItemChange> all = [] {
        std::vector<ItemChange> changes = itemChanges();
        changes.push_back({"moved to the Trash by the file manager",
                           [](const fs::path& folder) {
                               (void)platform::Trash::moveToTrash((folder / changedItem).string());
                           },
                           false, nullptr});
        return changes;
    }();
    return all;
}

class SeenItemMovesTests : public StoreFixture {
protected:
    // Lets the store see folder/sub/item.bin through `road` and returns what it saw.
    FileIdentity see(Road road, const fs::path& folder) {
        const fs::path item = folder / changedItem;
        switch (road) {
        case Road::queue:
            store->queueCleanupCandidate(CleanupCandidate::of(file(item.string(), 6)));
            EXPECT_EQ(store->deletionQueue().items().size(), 1U)
                << store->deletionQueueMessage().value_or("");
            break;
        case Road::batch:
            store->queueCleanupCandidates({CleanupCandidate::of(file(item.string(), 6))});
            EXPECT_TRUE(spinUntil([&] { return store->deletionQueue().items().size() == 1U; }))
                << store->deletionQueueMessage().value_or("");
            break;
        case Road::smartScan: {
            SmartScanItem listed{"item.bin", item.string(), 6};
            listed.identity = FileIdentity::at(item.string());
            tallisk->enqueueSmartScan(
                {}, SmartScanResult{
                        {SmartScanCategory{"userCaches", "User Caches", "", folder.string(), true, {listed}}},
                        {}});
            store->startSmartScan();
            EXPECT_TRUE(spinUntil([&] { return !store->smartScanTask(); }));
            EXPECT_EQ(store->selectedSmartItems().size(), 1U);
            break;
        }
        }
        return FileIdentity::at(item.string()).value_or(FileIdentity{});
    }
    void move(Road road) {
        switch (road) {
        case Road::queue:
        case Road::batch:
            store->moveDeletionQueueToTrash();
            break;
        case Road::smartScan:
            tallisk->enqueueSmartScan({}, SmartScanResult{});
            store->moveSelectedSmartItemsToTrash();
            break;
        }
        ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
    }
};

TEST_F(SeenItemMovesTests, EveryRoadMovesOnlyTheUnchangedItem) {
    for (const Road road : {Road::queue, Road::batch, Road::smartScan}) {
        for (const ItemChange& change : changes()) {
            const bool queued = road != Road::smartScan;
            SCOPED_TRACE(std::string{road == Road::queue   ? "queue: "
                                     : road == Road::batch ? "batch: "
                                                           : "smart scan: "} +
                         change.what);
            makeStore();
            const fs::path folder = TrashHome::instance().freshFolder("seen-item");
            writeSeenItem(folder);
            const FileIdentity seen = see(road, folder);
            waitForFileClockToPass(seen, folder);
            change.apply(folder);
            const std::size_t trashedBefore = TrashHome::instance().trashedCount();

            move(road);

            const std::string message = store->deletionQueueMessage().value_or("");
            if (change.moves) {
                EXPECT_EQ(TrashHome::instance().trashedCount(), trashedBefore + 1);
                EXPECT_THAT(message, HasSubstr("Moved 1 item"));
                EXPECT_FALSE(fs::exists(fs::symlink_status(folder / changedItem)));
            } else {
                EXPECT_EQ(TrashHome::instance().trashedCount(), trashedBefore);
                EXPECT_THAT(message, HasSubstr(queued ? "item.bin: changed since it was queued"
                                                      : "item.bin: changed since the scan"));
            }
            if (change.untouched != nullptr) {
                EXPECT_EQ(untouchedContent(folder, change), "precious");
            }
            if (queued) {
                // A changed item stays queued, to be removed or rescanned; a moved one is gone.
                EXPECT_EQ(store->deletionQueue().items().size(), change.moves ? 0U : 1U);
            }
        }
    }
}

TEST_F(SeenItemMovesTests, APathThatNoLongerNamesWhatTheScanReadIsNotQueued) {
    makeStore();
    const fs::path folder = TrashHome::instance().freshFolder("stale-scan");
    writeFile(folder / "debian-live.iso", "iso-image");
    writeFile(folder / "notes.txt", "notes");
    const TreeNode iso = file((folder / "debian-live.iso").string(), 9);
    const TreeNode notes = file((folder / "notes.txt").string(), 5);
    // Since the scan the file became a folder holding something precious.
    fs::remove(folder / "debian-live.iso");
    writeFile(folder / "debian-live.iso" / "precious.txt", "precious");

    store->queueCleanupRecommendation(
        CleanupRecommendation{CleanupRule{}, {CleanupCandidate::of(iso), CleanupCandidate::of(notes)}});

    ASSERT_EQ(store->deletionQueue().items().size(), 1U);
    EXPECT_EQ(store->deletionQueue().items()[0].name, "notes.txt");
    EXPECT_EQ(store->deletionQueueMessage(), "debian-live.iso: changed since the scan");
}

// A path longer than the kernel takes in one call is checked, queued and moved like a short one.
TEST_F(SeenItemMovesTests, AnItemBeyondPathMaxMovesLikeAShortOne) {
    makeStore();
    const testfolders::DeepFolder deep{TrashHome::instance().freshFolder("deep").string(), 5'000};
    {
        const UniqueFd image{::openat(deep.fd(), "disk.img", O_WRONLY | O_CREAT | O_CLOEXEC, 0600)};
        ASSERT_TRUE(image);
        ASSERT_EQ(::write(image.get(), "image", 5), 5);
    }
    store->queueCleanupCandidate(CleanupCandidate::of(file(deep.path() + "/disk.img", 5)));
    ASSERT_EQ(store->deletionQueue().items().size(), 1U) << store->deletionQueueMessage().value_or("");
    const std::size_t trashedBefore = TrashHome::instance().trashedCount();

    store->moveDeletionQueueToTrash();
    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));

    EXPECT_EQ(store->deletionQueueMessage(), "Moved 1 item to Trash.");
    EXPECT_EQ(TrashHome::instance().trashedCount(), trashedBefore + 1);
    struct stat gone {};
    EXPECT_NE(::fstatat(deep.fd(), "disk.img", &gone, AT_SYMLINK_NOFOLLOW), 0);
}

TEST_F(SeenItemMovesTests, WhatMovedLeavesTheResultTheSmartScanAndTheDuplicateSets) {
    makeStore();
    const fs::path folder = TrashHome::instance().freshFolder("moved-leaves-lists");
    writeFile(folder / "old-recording.mkv", std::string(20, 'r'));
    writeFile(folder / "copy" / "old-recording.mkv", std::string(20, 'r'));
    writeFile(folder / "cache" / "entry", "cache");
    writeFile(folder / "keep.txt", "keep");
    ScanResult scan;
    scan.targetPath = folder.string();
    scan.root = dir(folder.string(),
                    {file((folder / "old-recording.mkv").string(), 20),
                     dir((folder / "cache").string(), {file((folder / "cache" / "entry").string(), 5)}),
                     file((folder / "keep.txt").string(), 4)});
    scan.totalSize = scan.root.size;
    access().setResult(scan);
    // The recording's copy is in a duplicate set, and the cache folder in a Smart Scan place.
    store->startDuplicateScan({folder.string()});
    ASSERT_TRUE(spinUntil([&] { return !store->duplicateScanTask(); }));
    ASSERT_EQ(store->duplicateResult()->groups.size(), 1U);
    SmartScanItem cache{"cache", (folder / "cache").string(), 5, true};
    cache.identity = FileIdentity::at(cache.path);
    tallisk->enqueueSmartScan(
        {}, SmartScanResult{
                {SmartScanCategory{"userCaches", "User Caches", "", folder.string(), true, {cache}}}, {}});
    store->startSmartScan();
    ASSERT_TRUE(spinUntil([&] { return !store->smartScanTask(); }));

    for (const TreeNode& node : scan.root.childSpan().first(2)) {
        store->queueCleanupCandidate(CleanupCandidate::of(node));
    }
    store->moveDeletionQueueToTrash();
    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
    ASSERT_EQ(store->deletionQueueMessage(), "Moved 2 items to Trash.");

    ASSERT_TRUE(store->result());
    ASSERT_EQ(store->result()->root.childSpan().size(), 1U);
    EXPECT_EQ(store->result()->root.childSpan()[0].name, "keep.txt");
    EXPECT_EQ(store->result()->root.size, 4U);
    // Its only other copy moved, so the set is gone; the cache folder left the Smart Scan place.
    EXPECT_TRUE(store->duplicateResult()->groups.empty());
    ASSERT_TRUE(store->smartScanResult());
    EXPECT_TRUE(store->smartScanResult()->categories.front().items.empty());
    EXPECT_TRUE(store->selectedSmartItems().empty());
}

} // namespace
} // namespace sorvane
