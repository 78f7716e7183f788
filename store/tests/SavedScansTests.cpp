/*
 * Saves results through the history, opens them in the store, and checks what is shown and whether
 * scanning goes on. A complete saved tree opens as finished without touching the scanner, while an
 * incomplete one starts a background continuation that ends by replacing both the shown tree and
 * the saved entry. The continuation is a directory load and not a scan, so the state stays
 * finished while it runs, yet it blocks new scans and the opening of other saved ones. Several
 * tests hold the fake scanner in the middle of a run to look at the store, then release it and
 * spin the event loop until the load task is gone.
 */
#include "StoreTestSupport.h"

#include <fstream>
#include <sorvane/core/Paths.h>
#include <limits>

namespace sorvane {
namespace {

using namespace testsupport;

class SavedScansTests : public StoreFixture {
protected:
    // Saves `result` under a fixed identifier and returns its index entry.
    RecentScan save(ScanResult result, const std::string& id) {
        // The parameter is a copy, so the caller's result keeps its own identifier, while the
        // snapshot and the returned entry share the fixed one.
        result.scanId = id;
        dependencies.history->save(result);
        return RecentScan::from(result);
    }
};

TEST_F(SavedScansTests, ACompleteSavedScanOpensFinishedWithItsDurationAndNoContinuation) {
    ScanResult saved = resultOf(dir("/t", {file("/t/a", 5)}), 1);
    saved.durationMs = 4321;
    const RecentScan entry = save(saved, "SAVED-1");
    makeStore();
    // Set beforehand so that the reset to an empty filter can be seen.
    store->setFilter(ScanFilter{"old query"});

    store->loadRecentScan(entry);
    EXPECT_EQ(store->state(), ScanStore::State::finished());
    EXPECT_EQ(store->resultSource(), ScanStore::ResultSource::recentSnapshot);
    EXPECT_EQ(store->selectedPath(), "/t");
    EXPECT_EQ(store->result()->root, saved.root);
    EXPECT_EQ(store->focusedNode(), saved.root);
    EXPECT_EQ(store->filter(), ScanFilter{});
    EXPECT_EQ(store->elapsedDurationMs(), 4321U);
    // No scanner ran, so this record is made up from the saved result: one file, 5 bytes, not
    // paused and done.
    EXPECT_EQ(store->progress(), (ScanProgress{"SAVED-1", 1, 1, 5, "/t", false, true}));
    ASSERT_TRUE(store->progressEstimate());
    // The saved 4321 ms, expressed in seconds.
    EXPECT_DOUBLE_EQ(store->progressEstimate()->elapsedSeconds, 4.321);
    EXPECT_EQ(store->progressEstimate()->sampledAt, dateFromMilliseconds(saved.scannedAt));
    EXPECT_EQ(store->section(), AppSection::home);
    EXPECT_FALSE(store->hasDirectoryLoadTask());
    EXPECT_FALSE(store->scanStartedAt());
    // A complete tree leaves nothing to continue.
    EXPECT_EQ(scanner->callCount(), 0U);
}

TEST_F(SavedScansTests, AnIncompleteSavedScanIsContinuedAndReplacedInTheHistory) {
    // Both the root and /t/deep are marked incomplete, and /t/deep is resumable as well.
    ScanResult saved = resultOf(dir("/t", {dir("/t/deep", {}, false, true)}, false), 1);
    saved.durationMs = 65'000;
    const RecentScan entry = save(saved, "SAVED-2");
    makeStore();
    const ScanResult full = resultOf(dir("/t", {dir("/t/deep", {file("/t/deep/x", 70)})}), 2);
    // One progress record followed by a hold gives the test a moment at which the continuation is
    // visibly under way.
    scanner->enqueue({{ScanProgress{"", 1, 1, 1, "/t/deep", false, false}, FakeScanner::Hold{}}, full});

    store->loadRecentScan(entry);
    EXPECT_TRUE(store->hasDirectoryLoadTask());
    EXPECT_EQ(store->loadingDirectoryPaths(), (std::unordered_set<std::string>{"/t"}));
    // The clock goes on from the 65 seconds already spent, so the time can only be bounded from
    // below.
    EXPECT_GE(store->elapsedDurationMs(), 65'000U);
    EXPECT_TRUE(store->scanStartedAt());
    // The holding scanner has sent its record, but only the second condition shows that the store
    // has received it.
    ASSERT_TRUE(spinUntil([&] { return scanner->isHolding() && store->progress()->files == 1; }));
    EXPECT_EQ(store->state(), ScanStore::State::finished());
    const auto call = scanner->calls().at(0);
    // Reusing the saved identifier is what makes the outcome replace the old history entry instead
    // of adding a second one.
    EXPECT_EQ(call.scanId, "SAVED-2");
    EXPECT_EQ(call.targetPath, "/t");
    // The continuation has to reach the bottom of the tree in one go, so the depth is unlimited
    // and no further stage is asked for.
    EXPECT_EQ(call.options.maxDepth, std::numeric_limits<std::int64_t>::max());
    EXPECT_FALSE(call.options.continueAfterInitialDepth);

    scanner->release();
    ASSERT_TRUE(spinUntil([&] { return !store->hasDirectoryLoadTask(); }));
    EXPECT_EQ(store->result()->root, full.root);
    EXPECT_GE(store->result()->durationMs, 65'000U);
    EXPECT_EQ(store->backgroundLoadedDirectoryCount(), 1);
    EXPECT_TRUE(store->loadingDirectoryPaths().empty());
    EXPECT_FALSE(store->scanStartedAt());
    EXPECT_EQ(store->focusedNode(), full.root);
    EXPECT_EQ(store->state(), ScanStore::State::finished());
    // A finished continuation is not announced, unlike a finished scan.
    EXPECT_TRUE(notifier->posted.empty());

    ASSERT_EQ(store->recentScans().size(), 1U);
    EXPECT_EQ(store->recentScans()[0].id, "SAVED-2");
    // The saved entry counted one file, so 2 shows that the entry was rewritten.
    EXPECT_EQ(store->recentScans()[0].totalFiles, 2U);
    EXPECT_EQ(dependencies.history->loadResult("SAVED-2")->root, full.root);
}

TEST_F(SavedScansTests, AMissingOrUnreadableSnapshotFailsWithItsMessage) {
    const RecentScan entry = save(resultOf(dir("/t", {})), "GONE");
    makeStore();
    // Only the snapshot goes. The entry still names it, as it would in a list that is out of date.
    std::filesystem::remove(dependencies.history->snapshotsURL() / "GONE.json");
    store->loadRecentScan(entry);
    EXPECT_EQ(store->state(), ScanStore::State::failed("Saved scan snapshot was not found."));
    EXPECT_FALSE(store->result());

    const RecentScan broken = save(resultOf(dir("/u", {})), "BROKEN");
    // This file exists but can't be parsed, which must give a different message from a missing
    // one. The exact text is left open.
    std::ofstream{dependencies.history->snapshotsURL() / "BROKEN.json"} << "{ not json";
    store->loadRecentScan(broken);
    EXPECT_EQ(store->state().phase(), ScanStore::State::Phase::failed);
    EXPECT_NE(store->state().message(), "Saved scan snapshot was not found.");
}

TEST_F(SavedScansTests, OpeningForTheAnalyzerWhileScanningOnlySwitchesTheSection) {
    const RecentScan entry = save(resultOf(dir("/saved", {})), "S");
    makeStore();
    scanner->enqueue({{FakeScanner::Hold{}}, resultOf(dir("/t", {}))});
    // Starts in the junk section, so that the switch to the analyzer is the one visible effect of
    // the next call.
    store->startScan("/t", AppSection::junk);
    store->loadRecentAndOpenAnalyzer(entry);
    EXPECT_EQ(store->section(), AppSection::analyzer);
    EXPECT_EQ(store->selectedPath(), "/t");
    EXPECT_EQ(store->state(), ScanStore::State::scanning());
    store->cancelScan();
}

TEST_F(SavedScansTests, TheSavedScanOfAPathIgnoresOneTrailingSlash) {
    // Together the two entries cover both directions: the slash is on the saved path in one case
    // and on the requested path in the other.
    save(resultOf(dir("/Volumes/Data/", {})), "WITH");
    save(resultOf(dir("/Volumes/Other", {})), "WITHOUT");
    makeStore();
    EXPECT_EQ(store->recentScan("/Volumes/Data")->id, "WITH");
    EXPECT_EQ(store->recentScan("/Volumes/Other/")->id, "WITHOUT");
    // A mere prefix of a saved path does not match.
    EXPECT_FALSE(store->recentScan("/Volumes/Dat"));
}

TEST_F(SavedScansTests, OnlyResumableFoldersAreQueuedTheLatestFirst) {
    makeStore();
    const TreeNode a = dir("/t/a", {}, false, true);
    const TreeNode b = dir("/t/b", {}, false, true);
    // Neither a file nor a folder that is already complete has anything left to load.
    store->loadDirectoryIfNeeded(file("/t/f", 1));
    store->loadDirectoryIfNeeded(dir("/t/done", {}, true, false));
    EXPECT_TRUE(store->prioritizedDirectoryPaths().empty());

    SignalCounter changes{*store, &ScanStore::prioritizedDirectoryPathsChanged};
    store->loadDirectoryIfNeeded(a);
    store->loadDirectoryIfNeeded(b);
    store->loadDirectoryIfNeeded(a);
    // The queue goes from [a] to [b, a] to [a, b]: opening a folder again moves it to the front
    // and does not list it twice.
    EXPECT_EQ(store->prioritizedDirectoryPaths(), (std::vector<std::string>{"/t/a", "/t/b"}));
    EXPECT_EQ(changes.count, 3);                 // in-place changes always notify
    EXPECT_FALSE(store->hasDirectoryLoadTask()); // no result shown: nothing to continue

    scanner->enqueue({{FakeScanner::Hold{}}, resultOf(dir("/t", {}))});
    store->startScan("/t", AppSection::analyzer);
    store->loadDirectoryIfNeeded(dir("/t/c", {}, false, true));
    // The start dropped /t/a and /t/b, and /t/c was not taken in because a scan is running.
    EXPECT_TRUE(store->prioritizedDirectoryPaths().empty());
    store->cancelScan();
}

TEST_F(SavedScansTests, OpeningAResumableFolderContinuesTheShownTree) {
    makeStore();
    const TreeNode deep = dir("/t/deep", {}, false, true);
    scanToEnd("/t", {{}, resultOf(dir("/t", {deep}, false))});
    // A scan that ends with an incomplete tree does not continue by itself. It takes the opening
    // of a resumable folder.
    EXPECT_FALSE(store->hasDirectoryLoadTask());

    scanner->enqueue({{FakeScanner::Hold{}}, resultOf(dir("/t", {dir("/t/deep", {file("/t/deep/x", 3)})}))});
    // The focus is on the old, empty node. After the continuation it must be on the new node at
    // the same path, whose size is 3.
    store->setFocusedNode(deep);
    store->loadDirectoryIfNeeded(deep);
    EXPECT_TRUE(store->hasDirectoryLoadTask());
    ASSERT_TRUE(spinUntil([&] { return scanner->isHolding(); }));
    scanner->release();
    ASSERT_TRUE(spinUntil([&] { return !store->hasDirectoryLoadTask(); }));
    EXPECT_EQ(store->focusedNode()->path, "/t/deep");
    EXPECT_EQ(store->focusedNode()->size, 3U);
}

TEST_F(SavedScansTests, AFailedContinuationKeepsTheTreeAndReportsItsError) {
    const ScanResult saved = resultOf(dir("/t", {dir("/t/deep", {}, false, true)}, false));
    const RecentScan entry = save(saved, "S");
    makeStore();
    // A string in place of a result makes the fake scanner fail with that message.
    scanner->enqueue({{}, std::string{"The scanner helper finished without a result record."}});
    store->loadRecentScan(entry);
    ASSERT_TRUE(spinUntil([&] { return !store->hasDirectoryLoadTask(); }));
    // The failure is reported beside the tree and not through the state, which stays finished, so
    // the saved tree remains usable.
    EXPECT_EQ(store->directoryLoadError(),
              "Could not complete background scan: The scanner helper finished without a result record.");
    EXPECT_EQ(store->state(), ScanStore::State::finished());
    EXPECT_EQ(store->result()->root, saved.root);
    EXPECT_FALSE(store->scanStartedAt());
    EXPECT_TRUE(store->loadingDirectoryPaths().empty());
}

TEST_F(SavedScansTests, CancelStopsTheContinuationAndItsLateEndLeavesANewerOneAlone) {
    const RecentScan entry = save(resultOf(dir("/t", {dir("/t/deep", {}, false, true)}, false)), "S");
    makeStore();
    // The first continuation winds down slowly and then even returns a result.
    scanner->enqueue({{FakeScanner::Stubborn{}, ScanProgress{"", 77, 1, 1, "/t", false, false}},
                      resultOf(dir("/t", {file("/t/stale", 1)}))});
    store->loadRecentScan(entry);
    ASSERT_TRUE(spinUntil([&] { return scanner->isHolding(); }));
    // Kept here because the store lets go of the task on cancel, and the test still has to look at
    // it.
    const auto firstLoad = store->directoryLoadTask();
    // Puts an entry into the queue, so that the check for an empty one after the cancel means
    // something.
    store->loadDirectoryIfNeeded(dir("/t/deep", {}, false, true));

    store->cancelScan(); // no scan runs: stops the load
    EXPECT_EQ(scanner->cancels.load(), 1);
    EXPECT_TRUE(firstLoad->isCancelled());
    EXPECT_FALSE(store->hasDirectoryLoadTask());
    EXPECT_TRUE(store->loadingDirectoryPaths().empty());
    EXPECT_TRUE(store->prioritizedDirectoryPaths().empty());
    EXPECT_FALSE(store->scanStartedAt());

    // A second continuation starts before the first has ended.
    const ScanResult full = resultOf(dir("/t", {dir("/t/deep", {file("/t/deep/x", 3)})}));
    scanner->enqueue({{FakeScanner::Hold{}}, full});
    // The saved tree is still shown and incomplete, so opening its folder starts a fresh
    // continuation.
    store->loadDirectoryIfNeeded(dir("/t/deep", {}, false, true));
    ASSERT_TRUE(store->hasDirectoryLoadTask());
    const auto secondLoad = store->directoryLoadTask();
    EXPECT_NE(secondLoad, firstLoad);
    // Both calls must be in progress before the first is released, or their overlap would not be
    // tested.
    ASSERT_TRUE(spinUntil([&] { return scanner->callCount() == 2; }));

    scanner->releaseStubborn();
    ASSERT_TRUE(spinUntil([&] { return scanner->finishedCalls() == 1; }));
    // The first call has returned by now. The extra time lets anything it handed over reach the
    // store before the checks.
    spinFor(std::chrono::milliseconds{50});
    // The end of the first load must not clear the task, the loading paths or the progress that
    // now belong to the second.
    EXPECT_EQ(store->directoryLoadTask(), secondLoad);
    EXPECT_EQ(store->loadingDirectoryPaths(), (std::unordered_set<std::string>{"/t"}));
    EXPECT_NE(store->progress()->files, 77U);
    EXPECT_FALSE(store->directoryLoadError());
    // Still the folder from the saved tree: the stale result held /t/stale instead.
    EXPECT_EQ(store->result()->root.childSpan()[0].path, "/t/deep");

    scanner->release();
    ASSERT_TRUE(spinUntil([&] { return !store->hasDirectoryLoadTask(); }));
    EXPECT_EQ(store->result()->root, full.root);
}

TEST_F(SavedScansTests, NoScanOrSavedScanStartsWhileAContinuationRuns) {
    const RecentScan entry = save(resultOf(dir("/t", {dir("/t/deep", {}, false, true)}, false)), "S");
    // This one is complete and would open without the scanner, so only the selected path can
    // reveal that it was wrongly loaded.
    const RecentScan other = save(resultOf(dir("/o", {})), "O");
    makeStore();
    scanner->enqueue({{FakeScanner::Hold{}}, resultOf(dir("/t", {}))});
    store->loadRecentScan(entry);
    ASSERT_TRUE(spinUntil([&] { return scanner->isHolding(); }));
    store->startScan("/x", AppSection::junk);
    store->loadRecentScan(other);
    EXPECT_EQ(store->selectedPath(), "/t");
    EXPECT_EQ(store->section(), AppSection::home);
    EXPECT_EQ(scanner->callCount(), 1U);
    store->cancelDirectoryLoad();
}

TEST_F(SavedScansTests, TheContinuationUsesTheVolumesThreadsAndProfileAtUnlimitedDepth) {
    volumes->volumes = {volume("SSD", "/ssd", VolumeFileSystem::apfs)};
    makeStore();
    const ScanOptions options = access().fullScanOptions("/ssd/x");
    // The mounted volume supplies 10 threads and its profile. Depth and the last flag are the same
    // with or without a known volume, as the next check shows.
    EXPECT_EQ(options,
              (ScanOptions{10, std::string{"apfs-ssd"}, std::numeric_limits<std::int64_t>::max(), false}));
    EXPECT_EQ(access().fullScanOptions("/elsewhere"),
              (ScanOptions{std::nullopt, std::nullopt, std::numeric_limits<std::int64_t>::max(), false}));
}

TEST_F(SavedScansTests, TheContinuationScansTheFolderAnEscapedTargetStandsFor) {
    // A scan reports the Latin-1 folder "caf\xE9" as the text "caf\\xE9", which names another folder.
    const std::string raw = "/t/caf\xE9";
    const std::string reported = paths::escapedPath(raw);
    // If escaping left the path unchanged, the rest of the test would prove nothing.
    ASSERT_NE(reported, raw);
    const RecentScan entry =
        save(resultOf(dir(reported, {dir(reported + "/deep", {}, false, true)}, false)), "E");
    makeStore();
    scanner->enqueue({{}, resultOf(dir(reported, {}))});

    store->loadRecentScan(entry);
    EXPECT_EQ(store->loadingDirectoryPaths(), (std::unordered_set<std::string>{reported}));
    ASSERT_TRUE(spinUntil([&] { return !store->hasDirectoryLoadTask(); }));
    ASSERT_EQ(scanner->callCount(), 1U);
    // The scanner gets the raw bytes, while the store goes on naming the folder by its reported
    // text.
    EXPECT_EQ(scanner->calls()[0].targetPath, raw);
    EXPECT_EQ(store->backgroundLoadedDirectoryCount(), 1);
}

TEST_F(SavedScansTests, AnUnreadableIndexAtStartGivesAnEmptyList) {
    // Nothing has been saved yet, so the folder must be made first. The broken index has to be
    // there before makeStore(), since the list is checked right after the start.
    std::filesystem::create_directories(dependencies.history->baseURL());
    std::ofstream{dependencies.history->indexURL()} << "[broken";
    makeStore();
    EXPECT_TRUE(store->recentScans().empty());
    EXPECT_EQ(store->state(), ScanStore::State::idle());
}

} // namespace
} // namespace sorvane
