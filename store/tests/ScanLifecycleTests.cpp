#include "StoreTestSupport.h"

#include <sorvane/core/Format.h>

namespace sorvane {
namespace {

using namespace testsupport;
using Phase = ScanStore::State::Phase;

ScanProgress progressRecord(std::uint64_t files, bool paused = false) {
    return ScanProgress{"", files, 1, files * 10, "/t/current", paused, false};
}

class ScanLifecycleTests : public StoreFixture {};

TEST_F(ScanLifecycleTests, TheStartupDiskRootIsRefusedWithItsMessage) {
    for (const std::string path : {"/", "/tmp/..", "/./"}) {
        makeStore();
        access().setSelectedPath("/previous");
        store->startScan(path, AppSection::junk);
        EXPECT_EQ(store->state(),
                  ScanStore::State::failed(
                      "Choose your Home folder, another folder, or an external disk. Sorvane never "
                      "requests administrator access to the startup disk."))
            << path;
        EXPECT_FALSE(store->selectedPath()) << path;
        EXPECT_EQ(store->section(), AppSection::junk) << path;
    }
    EXPECT_EQ(scanner->callCount(), 0U);
}

TEST_F(ScanLifecycleTests, AFullRunShowsSavesAndAnnouncesItsResult) {
    makeStore();
    const ScanResult partial = resultOf(dir("/t", {file("/t/a", 5)}, false));
    ScanResult final = resultOf(dir("/t", {file("/t/a", 5), file("/t/b", 7)}), 2);
    final.durationMs = 999'999; // replaced by the store's own measure
    scanner->enqueue({{progressRecord(1), partial, FakeScanner::Hold{}}, final});

    store->startScan("/t", AppSection::analyzer);
    EXPECT_EQ(store->state(), ScanStore::State::scanning());
    EXPECT_EQ(store->resultSource(), ScanStore::ResultSource::progressiveScan);
    ASSERT_TRUE(store->activeScanID());
    const std::string scanId = *store->activeScanID();

    ASSERT_TRUE(spinUntil([&] { return scanner->isHolding() && store->result(); }));
    EXPECT_EQ(store->progress()->files, 1U);
    EXPECT_TRUE(store->progressEstimate());
    EXPECT_EQ(store->result()->root, partial.root);
    EXPECT_EQ(store->focusedNode(), partial.root);

    scanner->release();
    ASSERT_TRUE(spinUntil([&] { return store->state() == ScanStore::State::finished(); }));
    EXPECT_FALSE(store->scanTask());
    EXPECT_EQ(store->activeScanID(), scanId);
    EXPECT_EQ(store->result()->root, final.root);
    EXPECT_EQ(store->result()->scanId, scanId);
    EXPECT_LT(store->result()->durationMs, 999'999U);
    EXPECT_LE(store->result()->durationMs, store->elapsedDurationMs()); // the stop refreshes once more
    EXPECT_FALSE(store->scanStartedAt());
    EXPECT_EQ(store->progress(), (ScanProgress{scanId, 2, 1, 12, "/t", false, true}));
    EXPECT_FALSE(store->snapshotComparison()); // nothing saved before

    ASSERT_EQ(store->recentScans().size(), 1U);
    EXPECT_EQ(store->recentScans()[0].id, scanId);
    ASSERT_EQ(notifier->posted.size(), 1U);
    EXPECT_EQ(notifier->posted[0],
              (std::pair<std::string, std::string>{"Scan Complete",
                                                   "Found " + formatByteCount(12) + " across 2 files."}));
}

TEST_F(ScanLifecycleTests, CompletionTextsFollowTheTreeAndTheSkippedCloudFolders) {
    struct Case {
        bool complete;
        std::optional<std::vector<std::string>> skipped;
        std::string title;
        std::string body;
    };
    const std::string found = "Found " + formatByteCount(5) + " across 1 file.";
    const std::string cloud = "Local scan complete. Some cloud folders could not be checked.";
    const std::vector<Case> cases{
        {true, std::nullopt, "Scan Complete", found},
        {true, std::vector<std::string>{}, "Scan Complete", found},
        {true, std::vector<std::string>{"/t/iCloud"}, "Scan Complete", cloud},
        {false, std::nullopt, "Scan Partially Complete", found},
    };
    makeStore();
    for (const auto& c : cases) {
        ScanResult result = resultOf(dir("/t", {file("/t/a", 5)}, c.complete));
        result.skippedCloudPaths = c.skipped;
        notifier->posted.clear();
        scanToEnd("/t", {{}, result});
        ASSERT_EQ(notifier->posted.size(), 1U);
        EXPECT_EQ(notifier->posted[0].first, c.title);
        EXPECT_EQ(notifier->posted[0].second, c.body);
    }
}

TEST_F(ScanLifecycleTests, ASecondScanIsComparedWithTheFirstSavedOne) {
    makeStore();
    std::vector<TreeNode> files;
    for (int i = 0; i < 30; ++i) {
        files.push_back(file("/t/f" + std::to_string(i), 1000 + static_cast<std::uint64_t>(i)));
    }
    ScanResult first = resultOf(dir("/t", {file("/t/old", 1)}));
    ScanResult second = resultOf(dir("/t", files), 30);
    for (const auto& node : files) {
        second.largestFiles.push_back(FileEntry{node.name, node.path, node.size, node.size,
                                                FileCategory::other, 0, 0, 0, 0, unknownUid});
    }
    scanToEnd("/t", {{}, first});
    const std::string firstId = store->recentScans()[0].id;
    scanToEnd("/t/", {{}, second});

    ASSERT_TRUE(store->snapshotComparison());
    EXPECT_EQ(store->snapshotComparison()->previousScanId, firstId);
    EXPECT_EQ(store->snapshotComparison()->currentScanId, store->result()->scanId);
    EXPECT_EQ(store->snapshotComparison()->newLargeFiles.size(), ScanStore::comparisonLimit);
    EXPECT_EQ(store->recentScans().size(), 2U);
}

TEST_F(ScanLifecycleTests, AStartWhileScanningOrLoadingChangesNothing) {
    makeStore();
    scanner->enqueue({{FakeScanner::Hold{}}, resultOf(dir("/t", {}))});
    store->startScan("/t", AppSection::analyzer);
    ASSERT_TRUE(spinUntil([&] { return scanner->isHolding(); }));
    const auto scanId = store->activeScanID();
    store->startScan("/u", AppSection::junk);
    store->startQuickCategoryScan("/u", AppSection::junk);
    EXPECT_EQ(store->section(), AppSection::analyzer);
    EXPECT_EQ(store->selectedPath(), "/t");
    EXPECT_EQ(store->activeScanID(), scanId);
    EXPECT_EQ(scanner->callCount(), 1U);
    scanner->release();
    ASSERT_TRUE(spinUntil([&] { return store->state() == ScanStore::State::finished(); }));
}

TEST_F(ScanLifecycleTests, CancelReturnsToIdleAtOnceAndDropsLateSnapshots) {
    makeStore();
    const ScanResult partial = resultOf(dir("/t", {file("/t/a", 5)}, false));
    const ScanResult late = resultOf(dir("/t", {file("/t/late", 9)}, false));
    scanner->enqueue({{partial, progressRecord(3), FakeScanner::Stubborn{}, late}, resultOf(dir("/t", {}))});
    store->startScan("/t", AppSection::analyzer);
    ASSERT_TRUE(spinUntil([&] { return scanner->isHolding() && store->result() && store->progress(); }));

    store->cancelScan();
    EXPECT_EQ(store->state(), ScanStore::State::idle());
    EXPECT_EQ(scanner->cancels.load(), 1);
    EXPECT_FALSE(store->activeScanID());
    EXPECT_FALSE(store->scanTask());
    EXPECT_FALSE(store->progress());
    EXPECT_FALSE(store->progressEstimate());
    EXPECT_FALSE(store->resultSource());
    EXPECT_FALSE(store->scanStartedAt());
    EXPECT_EQ(store->selectedPath(), "/t");

    // The run still delivers a snapshot and its result after the cancel: both are dropped.
    scanner->releaseStubborn();
    ASSERT_TRUE(spinUntil([&] { return scanner->finishedCalls() == 1; }));
    spinFor(std::chrono::milliseconds{50});
    EXPECT_EQ(store->state(), ScanStore::State::idle());
    EXPECT_EQ(store->result()->root, partial.root);
    EXPECT_EQ(store->focusedNode(), partial.root);
    EXPECT_TRUE(notifier->posted.empty());
}

TEST_F(ScanLifecycleTests, OutputOfACancelledRunArrivingDuringTheNextRunIsDropped) {
    makeStore();
    // The first run winds down slowly: it still reports after the next run has started.
    const ScanResult late = resultOf(dir("/old", {file("/old/a", 5)}, false));
    scanner->enqueue({{FakeScanner::Stubborn{}, progressRecord(99), late}, resultOf(dir("/old", {}))});
    store->startScan("/old", AppSection::analyzer);
    ASSERT_TRUE(spinUntil([&] { return scanner->isHolding(); }));
    store->cancelScan();

    scanner->enqueue({{FakeScanner::Hold{}}, resultOf(dir("/new", {}))});
    store->startScan("/new", AppSection::analyzer);
    ASSERT_TRUE(spinUntil([&] { return scanner->callCount() == 2; }));
    const std::string newId = *store->activeScanID();

    scanner->releaseStubborn();
    ASSERT_TRUE(spinUntil([&] { return scanner->finishedCalls() == 1; }));
    spinFor(std::chrono::milliseconds{50});
    EXPECT_EQ(store->state(), ScanStore::State::scanning());
    EXPECT_EQ(store->activeScanID(), newId);
    EXPECT_FALSE(store->progress());
    EXPECT_FALSE(store->result());
    EXPECT_TRUE(store->scanTask());

    scanner->release();
    ASSERT_TRUE(spinUntil([&] { return store->state() == ScanStore::State::finished(); }));
    EXPECT_EQ(store->result()->targetPath, "/new");
    EXPECT_EQ(store->recentScans().size(), 1U);
}

TEST_F(ScanLifecycleTests, ASnapshotAfterACompleteTreeIsDropped) {
    makeStore();
    const ScanResult complete = resultOf(dir("/t", {file("/t/a", 5)}, true));
    const ScanResult partial = resultOf(dir("/t", {file("/t/b", 1)}, false));
    scanner->enqueue({{complete, partial}, resultOf(dir("/t", {file("/t/c", 2)}))});
    SignalCounter resultChanges{*store, &ScanStore::resultChanged};
    store->startScan("/t", AppSection::analyzer);
    ASSERT_TRUE(spinUntil([&] { return store->state() == ScanStore::State::finished(); }));
    EXPECT_EQ(resultChanges.count, 2); // the complete snapshot, then the final result
}

TEST_F(ScanLifecycleTests, TheFocusMovesToTheNodeAtItsPathOrElseToTheNewRoot) {
    makeStore();
    const TreeNode a1 = dir("/x/a", {file("/x/a/1", 1)}, false);
    const TreeNode a2 = dir("/x/a", {file("/x/a/1", 1), file("/x/a/2", 2)}, false);
    const ScanResult first = resultOf(dir("/x", {a1}, false));
    const ScanResult second = resultOf(dir("/x", {a2}, false));
    const ScanResult third = resultOf(dir("/x", {file("/x/b", 4)}, false));
    scanner->enqueue({{first, FakeScanner::Hold{}, second, FakeScanner::Hold{}, third, FakeScanner::Hold{}},
                      resultOf(dir("/x", {}))});
    store->startScan("/x", AppSection::analyzer);
    ASSERT_TRUE(spinUntil([&] { return scanner->isHolding() && store->result(); }));
    EXPECT_EQ(store->focusedNode(), first.root);

    store->setFocusedNode(a1);
    scanner->release();
    ASSERT_TRUE(spinUntil([&] { return store->result()->root == second.root; }));
    EXPECT_EQ(store->focusedNode(), a2);

    scanner->release();
    ASSERT_TRUE(spinUntil([&] { return store->result()->root == third.root; }));
    EXPECT_EQ(store->focusedNode(), third.root);
    store->cancelScan();
}

TEST_F(ScanLifecycleTests, PauseAndResumeReachTheScannerOnlyWhenTheyChangeSomething) {
    makeStore();
    store->pauseScan();
    store->resumeScan();
    EXPECT_EQ(scanner->pauses.load() + scanner->resumes.load(), 0);

    ScanProgress waiting = progressRecord(2);
    waiting.waiting = true;
    scanner->enqueue({{waiting, FakeScanner::Hold{}}, resultOf(dir("/t", {}))});
    store->startScan("/t", AppSection::analyzer);
    ASSERT_TRUE(spinUntil([&] { return scanner->isHolding() && store->progress(); }));
    store->resumeScan();
    EXPECT_EQ(scanner->resumes.load(), 0);

    store->pauseScan();
    store->pauseScan();
    EXPECT_EQ(scanner->pauses.load(), 1);
    EXPECT_TRUE(store->isPaused());
    EXPECT_TRUE(store->progress()->paused);
    EXPECT_FALSE(store->progress()->waiting);

    store->resumeScan();
    EXPECT_EQ(scanner->resumes.load(), 1);
    EXPECT_FALSE(store->isPaused());
    EXPECT_FALSE(store->progress()->paused);
    store->cancelScan();
}

TEST_F(ScanLifecycleTests, AProgressRecordCarriesThePausedFlagIntoTheStore) {
    makeStore();
    scanner->enqueue({{progressRecord(1, true), FakeScanner::Hold{}}, resultOf(dir("/t", {}))});
    store->startScan("/t", AppSection::analyzer);
    ASSERT_TRUE(spinUntil([&] { return store->progress().has_value(); }));
    EXPECT_TRUE(store->isPaused());
    store->cancelScan();
}

TEST_F(ScanLifecycleTests, AScannerErrorFailsTheRunAndKeepsWhatWasShown) {
    makeStore();
    const ScanResult partial = resultOf(dir("/t", {file("/t/a", 5)}, false));
    scanner->enqueue(
        {{progressRecord(4), partial}, std::string{"The scanner helper exited with code 3. boom"}});
    store->startScan("/t", AppSection::analyzer);
    ASSERT_TRUE(spinUntil([&] { return !store->scanTask(); }));
    EXPECT_EQ(store->state(), ScanStore::State::failed("The scanner helper exited with code 3. boom"));
    EXPECT_EQ(store->result()->root, partial.root);
    EXPECT_EQ(store->progress()->files, 4U);
    EXPECT_FALSE(store->resultSource());
    EXPECT_FALSE(store->scanStartedAt());
    ASSERT_EQ(notifier->posted.size(), 1U);
    EXPECT_EQ(notifier->posted[0], (std::pair<std::string, std::string>{
                                       "Scan Failed", "The scanner helper exited with code 3. boom"}));
    EXPECT_TRUE(store->recentScans().empty());
}

TEST_F(ScanLifecycleTests, ACancellationReportedByTheScannerEndsIdleWithoutANotification) {
    makeStore();
    const ScanResult partial = resultOf(dir("/t", {file("/t/a", 5)}, false));
    scanner->enqueue({{progressRecord(4), partial}, CancellationError{}});
    store->startScan("/t", AppSection::analyzer);
    ASSERT_TRUE(spinUntil([&] { return !store->scanTask(); }));
    EXPECT_EQ(store->state(), ScanStore::State::idle());
    EXPECT_FALSE(store->progress());
    EXPECT_EQ(store->result()->root, partial.root);
    EXPECT_TRUE(notifier->posted.empty());
}

TEST_F(ScanLifecycleTests, CancelWithNothingRunningDoesNothing) {
    makeStore();
    SignalCounter stateChanges{*store, &ScanStore::stateChanged};
    store->cancelScan();
    EXPECT_EQ(scanner->cancels.load(), 0);
    EXPECT_EQ(stateChanges.count, 0);
}

TEST_F(ScanLifecycleTests, TheVolumeHoldingAPathIsTheLongestMatchFirstInListOrder) {
    volumes->volumes = {volume("Root", "/", VolumeFileSystem::apfs),
                        volume("Data", "/Volumes/Data/", VolumeFileSystem::exfat),
                        volume("Twin", "/Volumes/Twin", VolumeFileSystem::ntfs),
                        volume("Twin again", "/Volumes/Twin/", VolumeFileSystem::hfs)};
    makeStore();
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/Volumes/Data/x", "Data"}, {"/Volumes/Data", "Data"},   {"/Users/x", "Root"},
        {"/Volumes/DataX", "Root"},  {"/Volumes/Twin/y", "Twin"}, {"/Volumes/Data/./x/..", "Data"},
    };
    for (const auto& [path, name] : cases) {
        const auto found = access().mountedVolume(path);
        ASSERT_TRUE(found) << path;
        EXPECT_EQ(found->name, name) << path;
    }
    volumes->volumes = {volume("Data", "/Volumes/Data", VolumeFileSystem::exfat)};
    store->setMountedVolumes(volumes->volumes);
    EXPECT_FALSE(access().mountedVolume("/Users/x"));
}

TEST_F(ScanLifecycleTests, ScanOptionsAndResultSourceFollowTheVolume) {
    volumes->volumes = {volume("Stick", "/media/stick", VolumeFileSystem::exfat)};
    makeStore();
    scanToEnd("/media/stick/photos", {{}, resultOf(dir("/media/stick/photos", {}))});
    ASSERT_EQ(scanner->callCount(), 1U);
    EXPECT_EQ(scanner->calls()[0].options, (ScanOptions{2, std::string{"external-fat-hdd"}, 6, true}));
    EXPECT_EQ(store->resultSource(), ScanStore::ResultSource::hddOptimizedScan);

    scanToEnd("/srv/data", {{}, resultOf(dir("/srv/data", {}))});
    EXPECT_EQ(scanner->calls()[1].options, ScanOptions::defaults());
    EXPECT_EQ(store->resultSource(), ScanStore::ResultSource::progressiveScan);
}

TEST_F(ScanLifecycleTests, AStartResetsWhatThePreviousRunLeft) {
    makeStore();
    scanToEnd("/t", {{}, resultOf(dir("/t", {file("/t/a", 5)}))});
    store->setFilter(ScanFilter{"query"});
    scanner->enqueue({{FakeScanner::Hold{}}, resultOf(dir("/u", {}))});
    store->startScan("/u", AppSection::downloads);
    EXPECT_FALSE(store->result());
    EXPECT_FALSE(store->focusedNode());
    EXPECT_FALSE(store->progress());
    EXPECT_FALSE(store->snapshotComparison());
    EXPECT_EQ(store->filter(), ScanFilter{});
    EXPECT_EQ(store->section(), AppSection::downloads);
    EXPECT_EQ(store->elapsedDurationMs(), 0U);
    EXPECT_TRUE(store->scanStartedAt());
    store->cancelScan();
}

TEST_F(ScanLifecycleTests, NotificationsFollowTheSettingReadWhenTheyArePosted) {
    struct Case {
        std::optional<QVariant> stored;
        bool posted;
    };
    const std::vector<Case> cases{{std::nullopt, true},
                                  {QVariant{true}, true},
                                  {QVariant{false}, false},
                                  {QVariant{QStringLiteral("off")}, true}};
    for (const auto& c : cases) {
        notifier->posted.clear();
        notifier->permissionRequests = 0;
        setSetting("notificationsEnabled", c.stored.value_or(QVariant{}));
        if (!c.stored) {
            QSettings{QStringLiteral("Sorvane"), QStringLiteral("Sorvane")}.remove(
                QStringLiteral("notificationsEnabled"));
        }
        makeStore();
        EXPECT_EQ(notifier->permissionRequests, c.posted ? 1 : 0);
        scanToEnd("/t", {{}, resultOf(dir("/t", {}))});
        EXPECT_EQ(notifier->posted.size(), c.posted ? 1U : 0U);
    }
}

TEST_F(ScanLifecycleTests, CanonicalPathsAreStandardisedWithoutATrailingSlash) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/", "/"}, {"/Users/a/", "/Users/a"}, {"/a/./b/../c", "/a/c"}, {"//a//b/", "/a/b"}};
    for (const auto& [path, canonical] : cases) {
        EXPECT_EQ(ScanStore::canonicalPath(path), canonical) << path;
    }
    const std::string relative = ScanStore::canonicalPath("sub/dir");
    EXPECT_EQ(relative, (std::filesystem::current_path() / "sub/dir").string());
}

TEST_F(ScanLifecycleTests, FindNodeTakesTheFirstMatchInPreOrder) {
    TreeNode twinA = file("/r/twin", 1);
    TreeNode twinB = file("/r/twin", 2);
    const TreeNode root = dir("/r", {dir("/r/d", {twinA}), twinB});
    EXPECT_EQ(ScanStore::findNode("/r/twin", root)->size, 1U);
    EXPECT_EQ(ScanStore::findNode("/r", root), root);
    EXPECT_FALSE(ScanStore::findNode("/r/none", root));
    EXPECT_FALSE(ScanStore::findNode("/r/twin/", root));
}

} // namespace
} // namespace sorvane
