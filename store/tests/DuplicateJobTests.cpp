#include "StoreTestSupport.h"
#include "TrashHome.h"

#include <gmock/gmock.h>
#include <sorvane/core/Format.h>
#include <sorvane/core/FileIdentity.h>
#include <sorvane/testsupport/BytesOnDisk.h>
#include <sorvane/testsupport/FileClock.h>
#include <sorvane/testsupport/TemporaryFolder.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

namespace sorvane {
namespace {

using namespace testsupport;
namespace fs = std::filesystem;

// What the file at `path` holds; none when no file can be read there, so that a check after a move
// that went wrong fails without ending the test.
std::optional<std::string> contentOf(const fs::path& path) {
    std::ifstream file{path, std::ios::binary};
    if (!file) {
        return std::nullopt;
    }
    return std::string{std::istreambuf_iterator<char>{file}, std::istreambuf_iterator<char>{}};
}

// Two sets of identical files and one file of its own, in a fresh folder beside the Trash.
class DuplicateJobTests : public StoreFixture {
protected:
    DuplicateJobTests() {
        items = TrashHome::instance().freshFolder(
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        writeFile(items / "report.pdf", std::string(3000, 'a'));
        writeFile(items / "report (1).pdf", std::string(3000, 'a'));
        writeFile(items / "deeper" / "nested" / "copy.pdf", std::string(3000, 'a'));
        writeFile(items / "b1.bin", std::string(500, 'b'));
        writeFile(items / "deeper" / "b2.bin", std::string(500, 'b'));
        writeFile(items / "single.txt", "single");
    }

    void scanToEnd() {
        store->startDuplicateScan({items.string()});
        ASSERT_TRUE(spinUntil([&] { return !store->duplicateScanTask(); }));
        ASSERT_TRUE(store->duplicateResult());
    }
    [[nodiscard]] const DuplicateGroup& groupOfSize(std::uint64_t size) const {
        for (const auto& group : store->duplicateResult()->groups) {
            if (group.size == size) {
                return group;
            }
        }
        throw std::logic_error("no such group");
    }
    [[nodiscard]] static std::string keeperOf(const DuplicateGroup& group) {
        for (const auto& file : group.files) {
            if (file.isKeeper) {
                return file.path;
            }
        }
        return {};
    }
    [[nodiscard]] std::string path(const char* relative) const { return (items / relative).string(); }
    [[nodiscard]] DuplicateFile fileAt(const std::string& wanted) const {
        for (const auto& group : store->duplicateResult()->groups) {
            for (const auto& file : group.files) {
                if (file.path == wanted) {
                    return file;
                }
            }
        }
        throw std::logic_error("no such file " + wanted);
    }
    [[nodiscard]] std::unordered_set<std::string> nonKeepers() const {
        std::unordered_set<std::string> paths;
        for (const auto& group : store->duplicateResult()->groups) {
            for (const auto& file : group.files) {
                if (!file.isKeeper) {
                    paths.insert(file.path);
                }
            }
        }
        return paths;
    }

    fs::path items;
};

TEST_F(DuplicateJobTests, FindChangeThePolicyAndMoveExactlyTheCopiesThatAreNotKept) {
    makeStore();
    scanToEnd();
    ASSERT_EQ(store->duplicateResult()->groups.size(), 2U);
    EXPECT_FALSE(store->duplicateProgress());
    // The keepers are the policy's, not the finder's: "report.pdf" has the best name.
    EXPECT_EQ(keeperOf(groupOfSize(3000)), (items / "report.pdf").string());
    EXPECT_EQ(store->selectedDuplicatePaths(), nonKeepers());
    std::uint64_t copiesOnDisk = 0;
    for (const auto& copy : nonKeepers()) {
        copiesOnDisk += bytesOnDisk(copy);
    }
    ASSERT_EQ(notifier->posted.size(), 1U);
    EXPECT_EQ(notifier->posted[0],
              (std::pair<std::string, std::string>{"Duplicate Scan Complete",
                                                   formatByteCount(copiesOnDisk) + " can be reclaimed."}));

    store->setDuplicateSelectionPolicy(DuplicateSelectionPolicy::shortestPath);
    store->applyDuplicatePolicy(store->duplicateSelectionPolicy());
    const std::string keptReport = keeperOf(groupOfSize(3000));
    const std::string keptB = keeperOf(groupOfSize(500));
    EXPECT_EQ(keptReport, (items / "report.pdf").string());
    EXPECT_EQ(keptB, (items / "b1.bin").string());
    const auto copies = nonKeepers();
    EXPECT_EQ(store->selectedDuplicatePaths(), copies);

    const std::size_t trashedBefore = TrashHome::instance().trashedCount();
    store->moveSelectedDuplicatesToTrash();
    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
    EXPECT_EQ(store->deletionQueueMessage(), "Moved 3 duplicate files to Trash.");
    EXPECT_EQ(TrashHome::instance().trashedCount(), trashedBefore + 3);
    for (const auto& path : copies) {
        EXPECT_FALSE(fs::exists(path)) << path;
    }
    EXPECT_TRUE(fs::exists(keptReport));
    EXPECT_TRUE(fs::exists(keptB));
    EXPECT_TRUE(fs::exists(items / "single.txt"));
    EXPECT_TRUE(store->duplicateResult()->groups.empty());
    EXPECT_TRUE(store->selectedDuplicatePaths().empty());
}

TEST_F(DuplicateJobTests, CopiesOfAKeeperThatIsGoneOrRewrittenStayWhileATouchedKeeperLetsThemGo) {
    struct Case {
        const char* change;
        std::function<void(const fs::path&)> apply;
        const char* failure; // none: the copies go
    };
    const std::vector<Case> cases = {
        {"removed", [](const fs::path& keeper) { fs::remove(keeper); }, ": keeper missing"},
        {"rewritten in place, same size",
         [](const fs::path& keeper) {
             std::ofstream out{keeper, std::ios::in | std::ios::binary};
             out << std::string(3000, 'z');
         },
         ": keeper changed since the scan"},
        {"replaced by a file of other content",
         [](const fs::path& keeper) {
             writeFile(keeper.string() + ".new", std::string(3000, 'y'));
             fs::rename(keeper.string() + ".new", keeper);
         },
         ": keeper changed since the scan"},
        {"touched, same content",
         [](const fs::path& keeper) {
             fs::last_write_time(keeper, fs::last_write_time(keeper) + std::chrono::hours{1});
         },
         nullptr},
    };
    makeStore();
    for (const auto& [change, apply, failure] : cases) {
        SCOPED_TRACE(change);
        writeFile(items / "report.pdf", std::string(3000, 'a'));
        writeFile(items / "report (1).pdf", std::string(3000, 'a'));
        writeFile(items / "deeper" / "nested" / "copy.pdf", std::string(3000, 'a'));
        scanToEnd();
        // Only the three-copy set is selected.
        for (const auto& file : groupOfSize(500).files) {
            if (!file.isKeeper) {
                store->toggleDuplicate(file);
            }
        }
        const DuplicateGroup group = groupOfSize(3000);
        const auto keeper = std::find_if(group.files.begin(), group.files.end(),
                                         [](const DuplicateFile& file) { return file.isKeeper; });
        testsupport::waitForFileClockToPass(keeper->identity, items);
        apply(keeper->path);
        store->moveSelectedDuplicatesToTrash();
        ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
        if (failure) {
            EXPECT_EQ(store->deletionQueueMessage(), "Moved 0. Failed: report.pdf" + std::string{failure});
            EXPECT_TRUE(fs::exists(items / "report (1).pdf"));
            EXPECT_TRUE(fs::exists(items / "deeper" / "nested" / "copy.pdf"));
            EXPECT_EQ(groupOfSize(3000).files.size(), 3U);
            EXPECT_TRUE(store->selectedDuplicatePaths().contains((items / "report (1).pdf").string()));
        } else {
            EXPECT_EQ(store->deletionQueueMessage(), "Moved 2 duplicate files to Trash.");
            EXPECT_FALSE(fs::exists(items / "report (1).pdf"));
        }
    }
}

// A row drawn while "report (1).pdf" was still a copy ticks it after it became the keeper: its path is
// then in the selection, yet the keeper is never taken, nor even tried.
TEST_F(DuplicateJobTests, AKeepersPathInTheSelectionIsNeverTaken) {
    makeStore();
    scanToEnd();
    const std::string keeper = path("report (1).pdf");
    DuplicateFile drawnAsACopy = fileAt(keeper);
    ASSERT_FALSE(drawnAsACopy.isKeeper);
    store->chooseDuplicateKeeper(keeper, groupOfSize(3000).id);
    ASSERT_EQ(keeperOf(groupOfSize(3000)), keeper);
    store->toggleDuplicate(drawnAsACopy);
    ASSERT_TRUE(store->selectedDuplicatePaths().contains(keeper));

    const std::size_t trashedBefore = TrashHome::instance().trashedCount();
    store->moveSelectedDuplicatesToTrash();
    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
    EXPECT_EQ(store->deletionQueueMessage(), "Moved 3 duplicate files to Trash.");
    EXPECT_EQ(TrashHome::instance().trashedCount(), trashedBefore + 3);
    EXPECT_EQ(contentOf(keeper), std::string(3000, 'a'));
    EXPECT_TRUE(fs::exists(items / "b1.bin"));
    for (const char* copy : {"report.pdf", "deeper/nested/copy.pdf", "deeper/b2.bin"}) {
        EXPECT_FALSE(fs::exists(items / copy)) << copy;
    }
}

// Three copies found by a real search, then one change on disk before the move. Each copy moves only
// while its path still names the file that was hashed, the path read without following a link: a
// folder swapped for a link to the keeper's must not lead the move to the keeper.
TEST_F(DuplicateJobTests, EachCopyMovesOnlyWhileItsPathStillNamesWhatWasHashed) {
    const std::string content(100, 'x');
    struct Case {
        const char* change;
        std::function<void(const fs::path&)> apply;
        const char* message;
        std::size_t moved;
        std::function<void(const fs::path&)> checkLeft; // what stands at b now
    };
    const std::vector<Case> cases = {
        {"b edited in place, same size",
         [](const fs::path& root) {
             std::ofstream{root / "b" / "x.bin", std::ios::in} << std::string(100, 'e');
         },
         "Moved 1. Failed: x.bin: changed since the scan", 1,
         [](const fs::path& root) { EXPECT_EQ(contentOf(root / "b" / "x.bin"), std::string(100, 'e')); }},
        {"folder b replaced by a link to folder a",
         [](const fs::path& root) {
             fs::remove_all(root / "b");
             fs::create_directory_symlink("a", root / "b");
         },
         "Moved 1. Failed: x.bin: changed since the scan", 1,
         [](const fs::path& root) { EXPECT_EQ(fs::read_symlink(root / "b"), "a"); }},
        {"b's path now a folder",
         [](const fs::path& root) {
             fs::remove(root / "b" / "x.bin");
             writeFile(root / "b" / "x.bin" / "precious.txt", "precious");
         },
         "Moved 1. Failed: x.bin: changed since the scan", 1,
         [](const fs::path& root) {
             EXPECT_EQ(contentOf(root / "b" / "x.bin" / "precious.txt"), "precious");
         }},
        {"no change", [](const fs::path&) {}, "Moved 2 duplicate files to Trash.", 2,
         [](const fs::path& root) { EXPECT_FALSE(fs::exists(fs::symlink_status(root / "b" / "x.bin"))); }},
    };
    makeStore();
    for (const auto& [change, apply, message, moved, checkLeft] : cases) {
        SCOPED_TRACE(change);
        const fs::path root = TrashHome::instance().freshFolder(std::string{"copies-"} + change);
        for (const char* folder : {"a", "b", "c"}) {
            writeFile(root / folder / "x.bin", content);
        }
        store->startDuplicateScan({root.string()});
        ASSERT_TRUE(spinUntil([&] { return !store->duplicateScanTask(); }));
        ASSERT_TRUE(store->duplicateResult());
        ASSERT_EQ(store->duplicateResult()->groups.size(), 1U);
        ASSERT_EQ(keeperOf(store->duplicateResult()->groups[0]), (root / "a" / "x.bin").string());
        ASSERT_EQ(store->selectedDuplicatePaths(),
                  (std::unordered_set<std::string>{(root / "b" / "x.bin").string(),
                                                   (root / "c" / "x.bin").string()}));
        testsupport::waitForFileClockToPass(fileAt((root / "b" / "x.bin").string()).identity, root);
        apply(root);

        const std::size_t trashedBefore = TrashHome::instance().trashedCount();
        store->moveSelectedDuplicatesToTrash();
        ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
        EXPECT_EQ(store->deletionQueueMessage(), message);
        EXPECT_EQ(TrashHome::instance().trashedCount(), trashedBefore + moved);
        EXPECT_EQ(contentOf(root / "a" / "x.bin"), content);
        EXPECT_EQ(testfolders::entryCount(root / "a"), 1U);
        EXPECT_FALSE(fs::exists(root / "c" / "x.bin"));
        checkLeft(root);
    }
}

TEST_F(DuplicateJobTests, AHardLinkedCopyFreesNothingAndShowsItsOtherNames) {
    // {copy, sub/link, sub/orig}: the link and the original are one file.
    const fs::path folder = TrashHome::instance().freshFolder("links");
    writeFile(folder / "copy.bin", std::string(700, 'c'));
    writeFile(folder / "sub" / "orig.bin", std::string(700, 'c'));
    fs::create_hard_link(folder / "sub" / "orig.bin", folder / "sub" / "link.bin");
    makeStore();
    store->startDuplicateScan({folder.string()});
    ASSERT_TRUE(spinUntil([&] { return !store->duplicateScanTask(); }));
    ASSERT_TRUE(store->duplicateResult());
    ASSERT_EQ(store->duplicateResult()->groups.size(), 1U);
    const DuplicateGroup& group = store->duplicateResult()->groups[0];
    ASSERT_EQ(group.files.size(), 2U);
    const DuplicateFile& linked = group.files[0].isKeeper ? group.files[1] : group.files[0];
    std::vector<std::string> names{linked.path};
    names.insert(names.end(), linked.otherNames.begin(), linked.otherNames.end());
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{(folder / "sub" / "link.bin").string(),
                                               (folder / "sub" / "orig.bin").string()}));
    EXPECT_EQ(linked.linkCount, 2U);
    EXPECT_EQ(group.wastedBytes(), 0U) << "keeping copy.bin frees nothing";
    EXPECT_EQ(group.freedBytes({linked.path}), 0U);
    EXPECT_EQ(group.freedBytes({names.begin(), names.end()}), bytesOnDisk(linked.path));
    EXPECT_EQ(notifier->posted.back().second, formatByteCount(0) + " can be reclaimed.");

    store->chooseDuplicateKeeper(linked.path, group.id);
    EXPECT_EQ(store->duplicateResult()->groups[0].wastedBytes(), bytesOnDisk(folder / "copy.bin"))
        << "moving copy.bin frees its bytes";
}

TEST_F(DuplicateJobTests, AFailedCopyStaysInItsGroupAndInTheSelection) {
    makeStore();
    scanToEnd();
    // Keep one group only in the selection: the three-copy one.
    store->toggleDuplicate(groupOfSize(500).files[1].isKeeper ? groupOfSize(500).files[0]
                                                              : groupOfSize(500).files[1]);
    const std::string failing = (items / "deeper" / "nested" / "copy.pdf").string();
    fs::remove(failing);
    store->moveSelectedDuplicatesToTrash();
    ASSERT_TRUE(spinUntil([&] { return !store->isMovingToTrash(); }));
    ASSERT_TRUE(store->deletionQueueMessage());
    EXPECT_THAT(*store->deletionQueueMessage(), ::testing::StartsWith("Moved 1. Failed: copy.pdf: "));
    ASSERT_EQ(groupOfSize(3000).files.size(), 2U);
    EXPECT_EQ(store->selectedDuplicatePaths(), (std::unordered_set<std::string>{failing}));
}

TEST_F(DuplicateJobTests, KeeperChoicesKeepSkippedGroupsSkippedAndReselectPartlyChosenOnes) {
    makeStore();
    scanToEnd();
    const DuplicateGroup reports = groupOfSize(3000);
    const DuplicateGroup bins = groupOfSize(500);
    const auto keeperFile = *std::find_if(reports.files.begin(), reports.files.end(),
                                          [](const DuplicateFile& f) { return f.isKeeper; });
    const auto selectedBefore = store->selectedDuplicatePaths();
    store->toggleDuplicate(keeperFile); // a keeper is never selected
    EXPECT_EQ(store->selectedDuplicatePaths(), selectedBefore);

    // Skip the pair entirely, deselect one copy of the three.
    for (const auto& file : bins.files) {
        if (!file.isKeeper) {
            store->toggleDuplicate(file);
        }
    }
    const std::string copy = (items / "deeper" / "nested" / "copy.pdf").string();
    store->toggleDuplicate(*std::find_if(reports.files.begin(), reports.files.end(),
                                         [&](const DuplicateFile& f) { return f.path == copy; }));

    store->chooseDuplicateKeeper((items / "deeper" / "b2.bin").string(), bins.id);
    store->chooseDuplicateKeeper(copy, reports.id);
    EXPECT_EQ(store->selectedDuplicatePaths(),
              (std::unordered_set<std::string>{(items / "report.pdf").string(),
                                               (items / "report (1).pdf").string()}));
    // Order is kept; only the keeper flag moves.
    EXPECT_EQ(groupOfSize(500).files[0].path, bins.files[0].path);
    EXPECT_EQ(keeperOf(groupOfSize(500)), (items / "deeper" / "b2.bin").string());

    // Unknown groups and paths change nothing.
    const auto selection = store->selectedDuplicatePaths();
    store->chooseDuplicateKeeper(copy, "no-such-group");
    store->chooseDuplicateKeeper((items / "single.txt").string(), reports.id);
    EXPECT_EQ(store->selectedDuplicatePaths(), selection);
    EXPECT_EQ(keeperOf(groupOfSize(3000)), copy);
}

TEST_F(DuplicateJobTests, EmptyRootsChangeNothingAndAnEmptyFolderFindsNothing) {
    makeStore();
    duplicateFinder->gate.close();
    store->startDuplicateScan({items.string()});
    const auto running = store->duplicateScanTask();
    store->startDuplicateScan({});
    EXPECT_EQ(store->duplicateScanTask(), running);
    duplicateFinder->gate.open();
    ASSERT_TRUE(spinUntil([&] { return !store->duplicateScanTask(); }));

    const auto empty = TrashHome::instance().freshFolder("duplicates-empty");
    store->startDuplicateScan({empty.string()});
    ASSERT_TRUE(spinUntil([&] { return !store->duplicateScanTask(); }));
    ASSERT_TRUE(store->duplicateResult());
    EXPECT_TRUE(store->duplicateResult()->groups.empty());
    EXPECT_TRUE(store->selectedDuplicatePaths().empty());
    EXPECT_EQ(notifier->posted.back().second, "No duplicates found.");
}

TEST_F(DuplicateJobTests, CancellingHidesTheProgressAtOnceAndAFailureIsShown) {
    makeStore();
    duplicateFinder->gate.close();
    store->startDuplicateScan({items.string()});
    ASSERT_TRUE(store->duplicateProgress());
    EXPECT_EQ(store->duplicateProgress()->currentPath, items.string());
    ASSERT_TRUE(spinUntil([&] { return duplicateFinder->gate.waiting() == 1; }));
    store->cancelDuplicateScan();
    EXPECT_FALSE(store->duplicateProgress());
    EXPECT_FALSE(store->duplicateScanTask());
    spinFor(std::chrono::milliseconds{50}); // the cancelled job's queued progress and end
    EXPECT_FALSE(store->duplicateProgress());
    EXPECT_FALSE(store->duplicateResult());
    EXPECT_FALSE(store->duplicateError());

    duplicateFinder->gate.open();
    duplicateFinder->failure = "The folder went away.";
    store->startDuplicateScan({items.string()});
    ASSERT_TRUE(spinUntil([&] { return !store->duplicateScanTask(); }));
    EXPECT_EQ(store->duplicateError(), "The folder went away.");
    EXPECT_FALSE(store->duplicateResult());
    EXPECT_FALSE(store->duplicateProgress());
    EXPECT_TRUE(notifier->posted.empty());
}

TEST_F(DuplicateJobTests, APresetOrAChosenFolderBecomesTheRoots) {
    makeStore();
    store->startDuplicatePreset(items.string());
    EXPECT_EQ(store->duplicateRoots(), std::vector<std::string>{items.string()});
    ASSERT_TRUE(spinUntil([&] { return !store->duplicateScanTask(); }));

    picker->answers.push_back((items / "deeper").string());
    store->chooseDuplicateFolder();
    ASSERT_EQ(picker->panels.size(), 1U);
    EXPECT_EQ(picker->panels[0].message, "Choose a folder to search for byte-for-byte duplicate files.");
    EXPECT_EQ(picker->panels[0].prompt, "Choose");
    EXPECT_EQ(store->duplicateRoots(), std::vector<std::string>{(items / "deeper").string()});
    ASSERT_TRUE(spinUntil([&] { return !store->duplicateScanTask(); }));

    store->chooseDuplicateFolder(); // cancelled panel: nothing changes
    EXPECT_EQ(store->duplicateRoots(), std::vector<std::string>{(items / "deeper").string()});
}

// A folder that is not there was not searched: that is a failure, never "No duplicates found".
TEST_F(DuplicateJobTests, APresetFolderThatDoesNotExistFails) {
    makeStore();
    const std::string missing = (items / "Videos").string();
    store->startDuplicatePreset(missing);
    ASSERT_TRUE(spinUntil([&] { return !store->duplicateScanTask(); }));
    EXPECT_EQ(store->duplicateError(), "The folder \u201C" + missing + "\u201D does not exist.");
    EXPECT_FALSE(store->duplicateResult());
    EXPECT_TRUE(notifier->posted.empty());
}

TEST_F(DuplicateJobTests, TheSelectedAndWastedBytesStayEqualToARecountOverEverySequenceOfEdits) {
    // Beside the two sets: a copy of a file with two names, which frees nothing unless it is kept.
    writeFile(items / "links" / "copy.bin", std::string(700, 'c'));
    writeFile(items / "links" / "sub" / "orig.bin", std::string(700, 'c'));
    fs::create_hard_link(items / "links" / "sub" / "orig.bin", items / "links" / "sub" / "link.bin");
    const auto recount = [&] {
        std::uint64_t total = 0;
        for (const auto& group : store->duplicateResult()->groups) {
            total += group.freedBytes(store->selectedDuplicatePaths());
        }
        return total;
    };
    using Edit = std::function<void()>;
    const Edit tickReportCopy = [&] { store->toggleDuplicate(fileAt(path("report (1).pdf"))); };
    const Edit tickBinCopy = [&] {
        const auto& bins = groupOfSize(500);
        store->toggleDuplicate(bins.files[0].isKeeper ? bins.files[1] : bins.files[0]);
    };
    const Edit tickAKeeper = [&] { store->toggleDuplicate(fileAt(keeperOf(groupOfSize(3000)))); };
    const Edit tickAStranger = [&] {
        DuplicateFile stranger;
        stranger.path = path("single.txt");
        stranger.size = 6;
        store->toggleDuplicate(stranger);
    };
    const Edit skipReports = [&] { store->toggleDuplicateGroup(groupOfSize(3000).id); };
    const Edit skipLinks = [&] { store->toggleDuplicateGroup(groupOfSize(700).id); };
    const Edit keepNestedCopy = [&] {
        store->chooseDuplicateKeeper(path("deeper/nested/copy.pdf"), groupOfSize(3000).id);
    };
    const Edit keepLinkedFile = [&] {
        const auto& links = groupOfSize(700);
        const auto& linked = links.files[0].path == path("links/copy.bin") ? links.files[1] : links.files[0];
        store->chooseDuplicateKeeper(linked.path, links.id);
    };
    const Edit keepTheCopyOfTheLinks = [&] {
        store->chooseDuplicateKeeper(path("links/copy.bin"), groupOfSize(700).id);
    };
    const Edit byShortestPath = [&] { store->applyDuplicatePolicy(DuplicateSelectionPolicy::shortestPath); };
    const Edit byBestName = [&] { store->applyDuplicatePolicy(DuplicateSelectionPolicy::bestName); };
    const Edit moveSelected = [&] { store->moveSelectedDuplicatesToTrash(); };
    struct Case {
        const char* what;
        std::vector<Edit> edits;
    };
    const std::vector<Case> cases{
        {"ticks back and forth", {tickReportCopy, tickBinCopy, tickReportCopy, tickBinCopy, tickReportCopy}},
        {"keepers and strangers tick nothing", {tickAKeeper, tickAStranger, tickAStranger}},
        {"whole sets", {skipReports, tickReportCopy, skipReports, skipReports, skipLinks, skipLinks}},
        {"keepers by hand", {tickReportCopy, keepNestedCopy, skipReports, keepNestedCopy, skipReports}},
        {"the linked file kept and given up",
         {keepLinkedFile, skipLinks, skipLinks, keepTheCopyOfTheLinks, keepLinkedFile}},
        {"policies over edits", {tickBinCopy, byShortestPath, keepLinkedFile, byBestName, skipReports}},
        {"a move, then more edits",
         {keepLinkedFile, tickReportCopy, moveSelected, skipReports, byShortestPath}},
    };
    makeStore();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(items / "report.pdf", std::string(3000, 'a'));
        writeFile(items / "report (1).pdf", std::string(3000, 'a'));
        writeFile(items / "deeper" / "nested" / "copy.pdf", std::string(3000, 'a'));
        writeFile(items / "b1.bin", std::string(500, 'b'));
        writeFile(items / "deeper" / "b2.bin", std::string(500, 'b'));
        writeFile(items / "links" / "copy.bin", std::string(700, 'c'));
        scanToEnd();
        ASSERT_EQ(store->duplicateResult()->groups.size(), 3U);
        EXPECT_EQ(store->selectedDuplicateBytes(), recount());
        EXPECT_EQ(store->duplicateWastedBytes(), store->duplicateResult()->totalWasted());
        for (std::size_t step = 0; step < c.edits.size(); ++step) {
            c.edits[step]();
            ASSERT_EQ(store->selectedDuplicateBytes(), recount()) << "after edit " << step;
            ASSERT_EQ(store->duplicateWastedBytes(), store->duplicateResult()->totalWasted())
                << "after edit " << step;
        }
    }
}

// After a keeper choice, by hand or by policy, a group with any copy selected has exactly its other
// copies selected and a group with none stays without: also when the keeper stays where it was.
TEST_F(DuplicateJobTests, AKeeperChoiceLeavesEachGroupWhollySelectedOrSkipped) {
    using Edit = std::function<void()>;
    const Edit untickReportCopy = [&] { store->toggleDuplicate(fileAt(path("report (1).pdf"))); };
    const Edit untickNestedCopy = [&] { store->toggleDuplicate(fileAt(path("deeper/nested/copy.pdf"))); };
    const Edit tickAStranger = [&] {
        DuplicateFile stranger;
        stranger.path = path("report (1).pdf");
        stranger.size = 1; // of no group's size, so it is not found by its group
        store->toggleDuplicate(stranger);
    };
    const Edit skipReports = [&] { store->toggleDuplicateGroup(groupOfSize(3000).id); };
    const Edit keepReportByHand = [&] {
        store->chooseDuplicateKeeper(path("report.pdf"), groupOfSize(3000).id);
    };
    const Edit keepNestedCopy = [&] {
        store->chooseDuplicateKeeper(path("deeper/nested/copy.pdf"), groupOfSize(3000).id);
    };
    // Both policies keep report.pdf, the keeper after the scan.
    const Edit byShortestPath = [&] { store->applyDuplicatePolicy(DuplicateSelectionPolicy::shortestPath); };
    const Edit byBestName = [&] { store->applyDuplicatePolicy(DuplicateSelectionPolicy::bestName); };
    struct Case {
        const char* what;
        std::vector<Edit> edits; // the last is the keeper choice checked
    };
    const std::vector<Case> cases{
        {"a copy unticked, the same keeper by policy", {untickReportCopy, byShortestPath}},
        {"a copy unticked after a policy, then the policy again",
         {byShortestPath, untickReportCopy, byBestName}},
        {"a copy unticked, the same keeper by hand", {byBestName, untickNestedCopy, keepReportByHand}},
        {"a copy unticked as a stranger", {byShortestPath, tickAStranger, byBestName}},
        {"both copies unticked, then a policy",
         {byShortestPath, untickReportCopy, untickNestedCopy, byBestName}},
        {"a skipped set, then a policy", {byShortestPath, skipReports, byBestName}},
        {"a skipped set with another keeper", {skipReports, keepNestedCopy}},
        {"another keeper, then back by policy", {keepNestedCopy, untickReportCopy, byBestName}},
    };
    makeStore();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(items / "report.pdf", std::string(3000, 'a'));
        scanToEnd();
        for (std::size_t step = 0; step + 1 < c.edits.size(); ++step) {
            c.edits[step]();
        }
        const auto before = store->selectedDuplicatePaths();
        c.edits.back()();
        for (const auto& group : store->duplicateResult()->groups) {
            const bool included = std::ranges::any_of(
                group.files, [&](const DuplicateFile& file) { return before.contains(file.path); });
            for (const auto& file : group.files) {
                EXPECT_EQ(store->selectedDuplicatePaths().contains(file.path), included && !file.isKeeper)
                    << file.path;
            }
        }
    }
}

} // namespace
} // namespace sorvane
