#include "StoreTestSupport.h"
#include "TrashHome.h"

#include <gmock/gmock.h>
#include <sorvane/core/FileIdentity.h>
#include <sorvane/core/Paths.h>
#include <sorvane/testsupport/DeepFolder.h>
#include <sorvane/testsupport/ScannedState.h>

#include <fcntl.h>

namespace sorvane {
namespace {

using namespace testsupport;
using ::testing::HasSubstr;
using ::testing::StartsWith;

CleanupCandidate candidateAt(const std::filesystem::path& path, std::uint64_t size = 10,
                             NodeKind kind = NodeKind::file) {
    return CleanupCandidate{
        path.string(), path.filename().string(),         size, size, FileCategory::other, kind,
        false,         testsupport::scannedStateOf(path)};
}

// The item a screen puts into the queue for `path`, with the node it names now.
DeletionQueueItem queuedAt(const std::filesystem::path& path, std::uint64_t size = 10,
                           NodeKind kind = NodeKind::file) {
    return DeletionQueueItem{candidateAt(path, size, kind), {}, FileIdentity::at(path.string())};
}

class DeletionQueueTests : public StoreFixture {
protected:
    DeletionQueueTests() {
        items = TrashHome::instance().freshFolder(
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    std::filesystem::path items;
};

TEST_F(DeletionQueueTests, QueueingTheSameCandidateTwiceKeepsOneItemAndClearsTheMessage) {
    makeStore();
    writeFile(items / "a.log", "log");
    store->setDeletionQueueMessage("earlier");
    store->queueCleanupCandidate(candidateAt(items / "a.log"));
    EXPECT_FALSE(store->deletionQueueMessage());
    store->setDeletionQueueMessage("earlier");
    SignalCounter queueChanges{*store, &ScanStore::deletionQueueChanged};
    store->queueCleanupCandidate(candidateAt(items / "a.log", 999));
    EXPECT_FALSE(store->deletionQueueMessage());
    ASSERT_EQ(store->deletionQueue().items().size(), 1U);
    EXPECT_EQ(store->deletionQueue().items()[0].size, 10U);
    EXPECT_EQ(queueChanges.count, 0); // unchanged queue: nobody is told
}

// A group is checked on a worker; clearing the queue before it lands keeps it out.
TEST_F(DeletionQueueTests, AGroupStillBeingCheckedWhenTheQueueIsClearedStaysOut) {
    makeStore();
    writeFile(items / "cleared.iso", "iso");
    writeFile(items / "later.iso", "iso");
    store->queueCleanupCandidates({candidateAt(items / "cleared.iso")});
    store->clearDeletionQueue();
    store->queueCleanupCandidates({candidateAt(items / "later.iso")});
    ASSERT_TRUE(spinUntil([&] { return running->listingThreads().size() == 2U; }));
    spinFor(std::chrono::milliseconds{100});
    ASSERT_EQ(store->deletionQueue().items().size(), 1U);
    EXPECT_EQ(store->deletionQueue().items()[0].name, "later.iso");
}

TEST_F(DeletionQueueTests, AFolderHoldingARunningExecutableBlocksTheMove) {
    makeStore();
    std::filesystem::create_directories(items / "Tool" / "bin");
    writeFile(items / "Tool" / "bin" / "tool", "#!");
    running->paths = {"/usr/bin/other", (items / "Tool" / "bin" / "tool").string()};

    store->queueCleanupCandidate(candidateAt(items / "Tool", 10, NodeKind::dir));
    store->queueCleanupCandidate(candidateAt(items / "tool", 5)); // other letter case: no match
    ASSERT_EQ(store->deletionQueue().items().size(), 2U);
    const auto& held = store->deletionQueue().items()[0];
    ASSERT_FALSE(held.risks.empty());
    EXPECT_EQ(held.risks.back(),
              (DeleteRiskFinding{DeleteRiskKind::runningApplication, DeleteRiskSeverity::blocking,
                                 "Application is currently running. Quit it before deleting."}));
    for (const auto& finding : store->deletionQueue().items()[1].risks) {
        EXPECT_NE(finding.kind, DeleteRiskKind::runningApplication);
    }

    const DeletionQueue before = store->deletionQueue();
    store->moveDeletionQueueToTrash();
    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
    EXPECT_EQ(store->deletionQueueMessage(), "Resolve blocking risks before moving items to Trash.");
    EXPECT_EQ(store->deletionQueue(), before);
    EXPECT_TRUE(std::filesystem::exists(items / "Tool" / "bin" / "tool"));
}

TEST_F(DeletionQueueTests, MovedItemsLeaveTheQueueAndTheMessageCountsThem) {
    struct Case {
        int files;
        std::string message;
    };
    for (const Case& c : {Case{2, "Moved 2 items to Trash."}, Case{1, "Moved 1 item to Trash."}}) {
        makeStore();
        const std::size_t trashedBefore = TrashHome::instance().trashedCount();
        for (int i = 0; i < c.files; ++i) {
            const auto path = items / ("file" + std::to_string(i) + "-" + std::to_string(c.files));
            writeFile(path, "x");
            store->queueCleanupCandidate(candidateAt(path));
        }
        store->moveDeletionQueueToTrash();
        ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
        EXPECT_EQ(store->deletionQueueMessage(), c.message);
        EXPECT_TRUE(store->deletionQueue().items().empty());
        EXPECT_EQ(TrashHome::instance().trashedCount(), trashedBefore + static_cast<std::size_t>(c.files));
    }
}

// A file whose path is longer than the kernel takes in one call is queued as it is, with no finding
// that would hold the move.
TEST_F(DeletionQueueTests, AnItemBeyondPathMaxIsQueuedWithoutABlockingFinding) {
    makeStore();
    const testfolders::DeepFolder deep{items.string(), 5'000};
    const std::string path = deep.path() + "/disk.img";
    {
        const UniqueFd file{::openat(deep.fd(), "disk.img", O_WRONLY | O_CREAT | O_CLOEXEC, 0600)};
        ASSERT_TRUE(file);
    }
    store->queueCleanupCandidate(candidateAt(path));
    ASSERT_EQ(store->deletionQueue().items().size(), 1U);
    EXPECT_TRUE(store->deletionQueue().items()[0].risks.empty());
    EXPECT_FALSE(store->deletionQueue().hasBlockingRisks());
    EXPECT_FALSE(store->deletionQueueMessage());
}

TEST_F(DeletionQueueTests, AScannedNameThatIsNotUtf8MovesTheFileItStandsFor) {
    makeStore();
    // A scan reports the Latin-1 name "caf\xE9" as the text "caf\\xE9"; a file really named that
    // way must stay where it is.
    const auto raw = items / "caf\xE9";
    const auto lookalike = items / "caf\\xE9";
    writeFile(raw, "x");
    writeFile(lookalike, "x");
    const std::string reported = paths::escapedPath(raw.string());
    store->queueCleanupCandidate(
        CleanupCandidate{reported, "caf\\xE9", 1, 1, FileCategory::other, NodeKind::file});
    store->moveDeletionQueueToTrash();
    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
    EXPECT_EQ(store->deletionQueueMessage(), "Moved 1 item to Trash.");
    EXPECT_FALSE(std::filesystem::exists(raw));
    EXPECT_TRUE(std::filesystem::exists(lookalike));
}

TEST_F(DeletionQueueTests, FailuresStayQueuedAndOnlyTheFirstThreeAreNamed) {
    makeStore();
    std::vector<DeletionQueueItem> gone;
    for (int i = 0; i < 5; ++i) {
        const auto path = items / ("gone" + std::to_string(i));
        gone.emplace_back(path.string(), "gone" + std::to_string(i), 100 - static_cast<std::uint64_t>(i), 0,
                          FileCategory::other, NodeKind::file, std::vector<DeleteRiskFinding>{});
    }
    store->setDeletionQueue(DeletionQueue{gone});
    store->moveDeletionQueueToTrash();
    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
    ASSERT_TRUE(store->deletionQueueMessage());
    const std::string& message = *store->deletionQueueMessage();
    EXPECT_THAT(message, StartsWith("Moved 0 items. Failed: gone0: "));
    EXPECT_THAT(message, HasSubstr("; gone1: "));
    EXPECT_THAT(message, HasSubstr("; gone2: "));
    EXPECT_THAT(message, ::testing::Not(HasSubstr("gone3")));
    EXPECT_EQ(store->deletionQueue().items().size(), 5U);
}

TEST_F(DeletionQueueTests, AnEmptyQueueMovesNothingAndClearingAlwaysNotifies) {
    makeStore();
    store->setDeletionQueueMessage("earlier");
    store->moveDeletionQueueToTrash();
    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
    EXPECT_EQ(store->deletionQueueMessage(), "earlier");

    SignalCounter queueChanges{*store, &ScanStore::deletionQueueChanged};
    store->clearDeletionQueue();
    EXPECT_EQ(queueChanges.count, 1);
    EXPECT_FALSE(store->deletionQueueMessage());
}

TEST_F(DeletionQueueTests, ARecommendationQueuesItsCandidatesAndAnEmptyOneChangesNothing) {
    makeStore();
    store->setDeletionQueueMessage("earlier");
    store->queueCleanupRecommendation(CleanupRecommendation{CleanupRule{}, {}});
    EXPECT_EQ(store->deletionQueueMessage(), "earlier");

    writeFile(items / "small", "1");
    writeFile(items / "large", "123");
    store->queueCleanupRecommendation(CleanupRecommendation{
        CleanupRule{}, {candidateAt(items / "small", 1), candidateAt(items / "large", 3)}});
    ASSERT_EQ(store->deletionQueue().items().size(), 2U);
    EXPECT_EQ(store->deletionQueue().items()[0].name, "large");
    EXPECT_FALSE(store->deletionQueueMessage());
}

TEST_F(DeletionQueueTests, AGatheredNodeIsRefusedAndTheFilesItNeverShowedStay) {
    makeStore();
    const auto folder = items / "Project";
    writeFile(folder / "shown.bin", "x");
    writeFile(folder / "never-shown.bin", std::string(3'000'000, 'n'));
    // The scan lists shown.bin and gathers the rest into a node that carries the folder's own path.
    TreeNode shown;
    shown.name = "shown.bin";
    shown.path = (folder / "shown.bin").string();
    shown.size = 1;
    recordAsScanned(shown);
    TreeNode gathered;
    gathered.name = "Smaller items";
    gathered.path = folder.string();
    gathered.size = 3'000'000;
    gathered.isAggregate = true;
    gathered.itemCount = 1;
    const std::size_t trashedBefore = TrashHome::instance().trashedCount();

    store->queueCleanupCandidate(CleanupCandidate::of(gathered));
    EXPECT_TRUE(store->deletionQueue().items().empty());
    ASSERT_TRUE(store->deletionQueueMessage());
    EXPECT_THAT(*store->deletionQueueMessage(), HasSubstr("Smaller items"));

    // Nor does it enter through a queue a screen writes, even with the folder's node read for it.
    store->setDeletionQueueMessage(std::nullopt);
    store->setDeletionQueue(DeletionQueue{
        {DeletionQueueItem{CleanupCandidate::of(gathered), {}, FileIdentity::at(folder.string())}}});
    EXPECT_TRUE(store->deletionQueue().items().empty());
    EXPECT_THAT(store->deletionQueueMessage().value_or(""), HasSubstr("Smaller items"));

    // From a recommendation the other candidates are queued, and the refusal is still told.
    store->queueCleanupRecommendation(
        CleanupRecommendation{CleanupRule{}, {CleanupCandidate::of(gathered), CleanupCandidate::of(shown)}});
    ASSERT_EQ(store->deletionQueue().items().size(), 1U);
    EXPECT_EQ(store->deletionQueue().items()[0].path, shown.path);
    EXPECT_THAT(store->deletionQueueMessage().value_or(""), HasSubstr("Smaller items"));

    store->moveDeletionQueueToTrash();
    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
    EXPECT_EQ(store->deletionQueueMessage(), "Moved 1 item to Trash.");
    EXPECT_EQ(TrashHome::instance().trashedCount(), trashedBefore + 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "shown.bin"));
    EXPECT_EQ(std::filesystem::file_size(folder / "never-shown.bin"), 3'000'000U);
}

TEST_F(DeletionQueueTests, AnItemInsideAQueuedFolderGoesWithItAndCountsAsMoved) {
    struct Case {
        const char* name;
        std::uint64_t folderSize; // as queued: from an older scan it may be smaller than its child
        std::uint64_t childSize;
    };
    for (const Case& c : {Case{"folder-first", 10, 5}, Case{"child-first", 5, 10}}) {
        makeStore();
        const auto folder = items / c.name;
        writeFile(folder / "out" / "a.o", "object");
        writeFile(folder / "keep.txt", "kept");
        const std::size_t trashedBefore = TrashHome::instance().trashedCount();
        // A path gone since it was queued is the real failure.
        store->setDeletionQueue(
            DeletionQueue{{queuedAt(folder / "out", c.folderSize, NodeKind::dir),
                           queuedAt(folder / "out" / "a.o", c.childSize), queuedAt(folder / "gone", 1)}});
        store->moveDeletionQueueToTrash();
        ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
        ASSERT_TRUE(store->deletionQueueMessage()) << c.name;
        EXPECT_THAT(*store->deletionQueueMessage(), StartsWith("Moved 2 items. Failed: gone: ")) << c.name;
        EXPECT_THAT(*store->deletionQueueMessage(), ::testing::Not(HasSubstr("a.o"))) << c.name;
        // The folder went whole, with its child inside it.
        EXPECT_EQ(TrashHome::instance().trashedCount(), trashedBefore + 1) << c.name;
        EXPECT_TRUE(std::filesystem::exists(folder / "keep.txt")) << c.name;
        ASSERT_EQ(store->deletionQueue().items().size(), 1U) << c.name;
        EXPECT_EQ(store->deletionQueue().items()[0].name, "gone") << c.name;
    }
}

TEST_F(DeletionQueueTests, AnItemReplacedByALinkAfterQueueingIsTrashedAsTheLink) {
    makeStore();
    writeFile(items / "target" / "precious.txt", "precious");
    writeFile(items / "queued.log", "log");
    store->queueCleanupCandidate(candidateAt(items / "queued.log"));
    std::filesystem::remove(items / "queued.log");
    std::filesystem::create_directory_symlink(items / "target", items / "queued.log");

    store->moveDeletionQueueToTrash();
    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
    EXPECT_EQ(store->deletionQueueMessage(), "Moved 1 item to Trash.");
    EXPECT_FALSE(std::filesystem::is_symlink(items / "queued.log"));
    EXPECT_EQ(std::filesystem::file_size(items / "target" / "precious.txt"), 8U);
}

TEST_F(DeletionQueueTests, TheMoveRunsOnAWorkerAndKeepsWhatWasQueuedMeanwhile) {
    makeStore();
    writeFile(items / "confirmed.log", "log");
    writeFile(items / "later.log", "log");
    store->queueCleanupCandidate(candidateAt(items / "confirmed.log"));
    SignalCounter movingChanges{*store, &ScanStore::movingToTrashChanged};

    store->moveDeletionQueueToTrash();
    // The outcome is applied on this thread, so until it turns the event loop the move is running.
    EXPECT_TRUE(store->isMovingToTrash());
    EXPECT_FALSE(store->deletionQueueMessage());
    store->moveDeletionQueueToTrash(); // a second move while one runs does nothing
    store->queueCleanupCandidate(candidateAt(items / "later.log"));

    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
    EXPECT_EQ(movingChanges.count, 2);
    EXPECT_EQ(store->deletionQueueMessage(), "Moved 1 item to Trash.");
    EXPECT_FALSE(std::filesystem::exists(items / "confirmed.log"));
    EXPECT_TRUE(std::filesystem::exists(items / "later.log"));
    ASSERT_EQ(store->deletionQueue().items().size(), 1U);
    EXPECT_EQ(store->deletionQueue().items()[0].path, (items / "later.log").string());
}

} // namespace
} // namespace sorvane
