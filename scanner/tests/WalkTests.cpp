// The walk and its trees on an in-memory file system: orders, failures, descriptor budget, partial trees.

#include "FakeFileSystem.h"

#include <sorvane/scanner/ParallelWalk.h>
#include <sorvane/scanner/TreeBuilders.h>

#include <sorvane/core/ScopeGuard.h>
#include <sorvane/core/WorkerTeam.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <limits>
#include <optional>
#include <random>
#include <semaphore>
#include <string>
#include <thread>

namespace sorvane::scanner {
namespace {

using testing::FakeFileSystem;

ScanSettings settingsFor(std::size_t threads = 4) {
    ScanSettings settings;
    settings.scanId = "FAKE";
    settings.targetPath = "/root";
    settings.maxDepth = std::numeric_limits<std::int64_t>::max();
    settings.threadCount = threads;
    return settings;
}

// The final result on as many threads as the walk had.
ScanResult finalResult(ParallelWalk& walk) {
    WorkerTeam team{std::max<std::size_t>(walk.settings().threadCount, 1) - 1};
    return buildFinalResult(walk, {}, team);
}

ScanResult walkToEnd(FakeFileSystem& files, const ScanSettings& settings) {
    ParallelWalk walk(settings, files);
    std::binary_semaphore done{0};
    walk.start([&] { done.release(); });
    done.acquire();
    walk.join();
    return finalResult(walk);
}

const TreeNode* child(const TreeNode& node, std::string_view name) {
    for (const TreeNode& item : node.childSpan()) {
        if (item.name == name) {
            return &item;
        }
    }
    return nullptr;
}

TEST(Walk, InodeOrderLooksAtEntriesByInodeNumberAndListingOrderAsListed) {
    for (const auto& [order, expected] :
         {std::pair{EntryOrder::inode, std::vector<std::string>{"a", "b", "c"}},
          std::pair{EntryOrder::listing, std::vector<std::string>{"c", "a", "b"}}}) {
        FakeFileSystem files;
        files.file("c", 1, 30);
        files.file("a", 1, 10);
        files.file("b", 1, 20);
        ScanSettings settings = settingsFor(1);
        settings.entryOrder = order;
        (void)walkToEnd(files, settings);
        EXPECT_EQ(files.statusOrder(), expected);
    }
}

TEST(Walk, VanishedEntriesAndUnreadableFoldersCountAsErrorsAndLeaveNoHole) {
    FakeFileSystem files;
    files.file("kept", 100);
    files.file("gone", 5000).vanished = true;
    files.folder("locked").openError = EACCES;
    files.file("locked/inside", 7);
    const ScanResult result = walkToEnd(files, settingsFor());

    EXPECT_EQ(result.errors, 2U);
    EXPECT_EQ(result.totalSize, 100U);
    EXPECT_EQ(result.totalFiles, 1U);
    EXPECT_EQ(result.root.childCount, 2);
    EXPECT_EQ(child(result.root, "gone"), nullptr);
    const TreeNode* locked = child(result.root, "locked");
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->isComplete);  // its contents were not counted
    EXPECT_FALSE(locked->isResumable); // a deeper scan could read it no better
    EXPECT_EQ(locked->size, 0U);
    EXPECT_EQ(locked->allocated, 4096U); // its own blocks, as du counts them
    EXPECT_FALSE(locked->childCount.has_value());
    EXPECT_FALSE(result.root.isComplete);
}

// A folder that can be listed but not searched (mode 444) names its entries but shows none of them:
// it is incomplete, and so is everything above it, while an entry that merely vanished leaves its
// folder complete. A large folder is looked at in slices by several workers; one slice's failure
// still marks it.
TEST(Walk, EntriesThatCannotBeLookedAtLeaveTheirFolderIncomplete) {
    struct Case {
        std::string name;
        int entries;
        bool vanishes; // the failing entry vanished rather than refused the look
        bool expectComplete;
    };
    const std::vector<Case> cases{
        {"a refused look in a small folder", 3, false, false},
        {"a refused look in a folder shared out in slices", 3000, false, false},
        {"a vanished entry", 3, true, true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        FakeFileSystem files;
        files.folder("outer");
        files.folder("outer/listed");
        for (int index = 1; index < testCase.entries; ++index) {
            files.file("outer/listed/f" + std::to_string(index), 100);
        }
        FakeFileSystem::Node& failing = files.file("outer/listed/odd", 100);
        if (testCase.vanishes) {
            failing.vanished = true;
        } else {
            failing.statusError = EACCES;
        }
        files.file("beside", 10);
        const ScanResult result = walkToEnd(files, settingsFor(4));
        const TreeNode* outer = child(result.root, "outer");
        ASSERT_NE(outer, nullptr);
        const TreeNode* listed = child(*outer, "listed");
        ASSERT_NE(listed, nullptr);
        EXPECT_EQ(listed->isComplete, testCase.expectComplete);
        EXPECT_FALSE(listed->isResumable); // a deeper scan could look no better
        EXPECT_EQ(outer->isComplete, testCase.expectComplete);
        EXPECT_EQ(result.root.isComplete, testCase.expectComplete);
        EXPECT_TRUE(child(result.root, "beside")->isComplete);
        EXPECT_EQ(result.errors, 1U);
        EXPECT_EQ(result.totalFiles,
                  static_cast<std::uint64_t>(testCase.entries)); // "beside" for the failing one
    }
}

TEST(Walk, RunningOutOfDescriptorsDelaysAFolderButNeverDropsIt) {
    FakeFileSystem files;
    for (int index = 0; index < 6; ++index) {
        const std::string name = "short" + std::to_string(index);
        files.folder(name).descriptorShortages = 3;
        files.folder(name + "/inner").descriptorShortages = 2;
        files.file(name + "/inner/f", 1000);
    }
    const ScanResult result = walkToEnd(files, settingsFor(3));
    EXPECT_EQ(result.errors, 0U);
    EXPECT_EQ(result.totalFiles, 6U);
    EXPECT_EQ(result.totalSize, 6000U);
    EXPECT_TRUE(result.root.isComplete);
}

TEST(Walk, AFolderThatNeverGetsADescriptorFailsTheWalkWithASentence) {
    FakeFileSystem files;
    files.folder("starved").descriptorShortages = std::numeric_limits<int>::max();
    files.file("starved/f", 10);
    files.file("beside", 10);
    ScanSettings settings = settingsFor(2);
    settings.descriptorWait = std::chrono::milliseconds(20);
    ParallelWalk walk(settings, files);
    std::atomic<int> announced{0};
    std::counting_semaphore<2> ended{0};
    walk.start([&] {
        ++announced;
        ended.release();
    });
    ended.acquire();
    walk.stop();
    EXPECT_TRUE(walk.failed());
    EXPECT_EQ(announced.load(), 1); // the root may still complete after the failure: told once
    EXPECT_NE(walk.failure().find("The scan ran out of file descriptors: no folder could be opened for 1 "
                                  "second."),
              std::string::npos)
        << walk.failure();
}

// Twelve nested levels with three side folders each: many folders waiting for a descriptor at once.
void buildLadder(FakeFileSystem& files) {
    std::string path;
    for (int level = 0; level < 12; ++level) {
        path += (path.empty() ? "" : "/") + std::string("level") + std::to_string(level);
        files.folder(path);
        for (int side = 0; side < 3; ++side) {
            files.folder(path + "/side" + std::to_string(side));
            files.file(path + "/side" + std::to_string(side) + "/f",
                       1000U * static_cast<unsigned>(level + 1));
        }
    }
}

TEST(Walk, ATightDescriptorBudgetReopensFoldersFromAncestorsAndGivesTheSameTree) {
    FakeFileSystem roomyFiles;
    buildLadder(roomyFiles);
    const ScanResult expected = walkToEnd(roomyFiles, settingsFor(3));
    FakeFileSystem tightFiles;
    buildLadder(tightFiles);
    ScanSettings tight = settingsFor(3);
    tight.openFolderBudget = 1;
    const ScanResult actual = walkToEnd(tightFiles, tight);
    EXPECT_EQ(actual.root, expected.root);
    EXPECT_EQ(actual.errors, 0U);
    EXPECT_EQ(actual.totalDirs, 1U + 12U * 4U);
    // The budget and the target, plus what each worker holds while it reads or walks down again.
    EXPECT_LE(tightFiles.mostOpen(), 1U + 1U + 3U * 2U);
}

TEST(Walk, ALargeFolderLookedAtBySeveralWorkersKeepsEveryEntryInListingOrder) {
    FakeFileSystem files;
    std::uint64_t total = 0;
    for (std::uint64_t index = 1; index <= 5000; ++index) {
        files.file("f" + std::to_string(index), index);
        total += index;
    }
    ScanSettings settings = settingsFor(4);
    settings.nodeBudget = 1'000'000'000; // list everything
    ParallelWalk walk(settings, files);
    std::binary_semaphore done{0};
    walk.start([&] { done.release(); });
    done.acquire();
    walk.join();
    std::uint64_t expected = 1;
    for (const ChildEntry child : walk.root().entries()) {
        EXPECT_EQ(child.entry.name(), "f" + std::to_string(expected));
        EXPECT_EQ(child.entry.size, expected);
        ++expected;
    }
    EXPECT_EQ(expected, 5001U);
    const ScanResult result = finalResult(walk);
    EXPECT_EQ(result.totalFiles, 5000U);
    EXPECT_EQ(result.totalSize, total);
    EXPECT_EQ(result.root.childCount, 5000);
    EXPECT_EQ(result.root.childSpan().size(), 5000U);
    ASSERT_EQ(result.largestFiles.size(), 500U);
    EXPECT_EQ(result.largestFiles.front().size, 5000U);
    EXPECT_EQ(result.largestFiles.back().size, 4501U);
}

TEST(Walk, PartialTreesShowFinishedFoldersCompleteAndRunningOnesIncomplete) {
    FakeFileSystem files;
    files.folder("done");
    files.file("done/a", 3000);
    files.folder("slow").blocks = true;
    files.file("slow/b", 5000);
    files.file("top", 10);
    const ScopeGuard unblock{[&] { files.release(); }}; // also when an assertion leaves early
    ParallelWalk walk(settingsFor(2), files);
    std::binary_semaphore finished{0};
    walk.start([&] { finished.release(); });
    files.waitUntilBlocked();
    // The other worker finishes "done" meanwhile; look until it has.
    for (;;) {
        const ScanResult partial = buildPartialResult(walk, {});
        const TreeNode* done = child(partial.root, "done");
        if (done != nullptr && done->isComplete) {
            const TreeNode* slow = child(partial.root, "slow");
            ASSERT_NE(slow, nullptr);
            EXPECT_FALSE(slow->isComplete);
            EXPECT_FALSE(slow->childCount.has_value());
            EXPECT_EQ(done->size, 3000U);
            EXPECT_EQ(done->childCount, 1);
            EXPECT_FALSE(partial.root.isComplete);
            EXPECT_EQ(partial.totalSize, 3010U);
            break;
        }
        std::this_thread::yield();
    }
    files.release();
    finished.acquire();
    walk.join();
    const ScanResult result = finalResult(walk);
    EXPECT_TRUE(result.root.isComplete);
    EXPECT_EQ(result.totalSize, 8010U);
}

TEST(Walk, ContinuationDefersTheFoldersAtTheMaximumDepthAndShowsThemResumableUntilDone) {
    FakeFileSystem files;
    files.folder("a");
    files.folder("a/deep").blocks = true;
    files.file("a/deep/f", 50'000);
    files.file("a/g", 20'000);
    const ScopeGuard unblock{[&] { files.release(); }};
    ScanSettings settings = settingsFor(2);
    settings.maxDepth = 2;
    settings.depthPolicy = DepthPolicy::continueBelowMaxDepth;
    ParallelWalk walk(settings, files);
    std::binary_semaphore finished{0};
    walk.start([&] { finished.release(); });
    files.waitUntilBlocked();
    const ScanResult partial = buildPartialResult(walk, {});
    const TreeNode* a = child(partial.root, "a");
    ASSERT_NE(a, nullptr);
    const TreeNode* deep = child(*a, "deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_FALSE(deep->isComplete);
    EXPECT_TRUE(deep->isResumable);
    files.release();
    finished.acquire();
    walk.join();
    const ScanResult result = finalResult(walk);
    const TreeNode* finalDeep = child(*child(result.root, "a"), "deep");
    ASSERT_NE(finalDeep, nullptr);
    EXPECT_TRUE(finalDeep->isComplete);
    EXPECT_FALSE(finalDeep->isResumable);
    EXPECT_EQ(finalDeep->size, 50'000U);
}

TEST(Walk, AMaximumDepthOfZeroListsTheTargetAloneAsResumable) {
    FakeFileSystem files;
    files.file("f", 10);
    ScanSettings settings = settingsFor();
    settings.maxDepth = 0;
    const ScanResult result = walkToEnd(files, settings);
    EXPECT_FALSE(result.root.isComplete);
    EXPECT_TRUE(result.root.isResumable);
    EXPECT_EQ(result.root.size, 0U);
    EXPECT_FALSE(result.root.children.has_value());
    EXPECT_EQ(result.totalDirs, 1U);
    EXPECT_EQ(result.totalFiles, 0U);
}

TEST(Walk, SmallEntriesAreGatheredPerFolderAndLargeOnesListed) {
    FakeFileSystem files;
    files.file("big", 1'000'000);
    for (int index = 0; index < 50; ++index) {
        files.file("small" + std::to_string(index), 10);
    }
    files.folder("tiny");
    files.file("tiny/x", 5);
    ScanSettings settings = settingsFor();
    settings.nodeBudget = 10; // threshold: total / 10, about 100 kB
    const ScanResult result = walkToEnd(files, settings);
    ASSERT_TRUE(result.root.children.has_value());
    ASSERT_EQ(result.root.children->size(), 2U);
    EXPECT_EQ((*result.root.children)[0].name, "big");
    const TreeNode& gathered = (*result.root.children)[1];
    EXPECT_EQ(gathered.isAggregate, true);
    EXPECT_EQ(gathered.itemCount, 51U);
    EXPECT_EQ(gathered.size, 505U);
    EXPECT_EQ(gathered.path, "/root");
    EXPECT_EQ(gathered.kind, NodeKind::file);
    EXPECT_EQ(result.root.childCount, 52);
    EXPECT_EQ(result.totalSize, 1'000'505U);
    EXPECT_EQ(result.largestFiles.front().path, "/root/big");
}

// One worker reads the root first, so every folder after it is read with the listing threshold
// already high and its small files folded as they are read: the tree must be the one a builder
// holding every record would make.
TEST(Walk, FilesFoldedAsTheyAreReadGiveTheSameGatheredNodesAndSingleSmallEntries) {
    FakeFileSystem files;
    for (int index = 0; index < 500; ++index) { // fill the largest-files list
        files.file("large" + std::to_string(index), 1'000'000);
    }
    files.folder("many");
    files.file("many/huge", 2'000'000);
    for (std::uint64_t index = 1; index <= 100; ++index) {
        files.file("many/small" + std::to_string(index), index).status.mtimeMs = 1000 + index;
    }
    files.folder("one");
    files.file("one/huge", 2'000'000);
    files.file("one/only", 7);
    ScanSettings settings = settingsFor(1);
    settings.nodeBudget = 1000; // threshold: about 500 kB
    const ScanResult result = walkToEnd(files, settings);
    EXPECT_EQ(result.totalSize, 504'005'057U);
    EXPECT_EQ(result.totalFiles, 603U);

    const TreeNode* many = child(result.root, "many");
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->size, 2'005'050U);
    EXPECT_EQ(many->childCount, 101);
    ASSERT_EQ(many->childSpan().size(), 2U);
    EXPECT_EQ(many->childSpan()[0].name, "huge");
    const TreeNode& gathered = many->childSpan()[1];
    EXPECT_EQ(gathered.isAggregate, true);
    EXPECT_EQ(gathered.itemCount, 100U);
    EXPECT_EQ(gathered.size, 5050U);
    EXPECT_EQ(gathered.allocated, 100U * 4096);
    EXPECT_EQ(gathered.mtimeMs, 1100U);

    const TreeNode* one = child(result.root, "one");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->childCount, 2);
    ASSERT_NE(child(*one, "only"), nullptr);
    EXPECT_EQ(child(*one, "only")->size, 7U);
    EXPECT_EQ(child(*one, "only")->isAggregate, std::nullopt);
}

// Folders nested like source code, several thousand of them so the result's build is shared out:
// some with one small entry (listed as itself), some with many (gathered), a few large files deep down.
void addNestedFolders(FakeFileSystem& files) {
    std::mt19937 random{7};
    std::vector<std::string> folders{""};
    for (int index = 0; index < 3000; ++index) {
        const std::string& parent = folders[random() % folders.size() / (index % 3 == 0 ? 1 : 2)];
        folders.push_back((parent.empty() ? "" : parent + "/") + "d" + std::to_string(index));
        files.folder(folders.back());
    }
    for (std::size_t index = 1; index < folders.size(); ++index) {
        const std::uint32_t count = random() % 4;
        for (std::uint32_t file = 0; file < count; ++file) {
            const std::uint64_t size =
                random() % 50 == 0 ? 1'000'000 + random() % 1'000'000 : random() % 5000;
            files.file(folders[index] + "/f" + std::to_string(file), size);
        }
    }
}

// Every folder's size is its children's, and every listed entry sits at its folder's path and name.
void expectNested(const TreeNode& root) {
    walkTree(root, [](const TreeNode& node, std::size_t) {
        if (!node.children) {
            return true;
        }
        std::uint64_t size = 0;
        for (const TreeNode& item : node.childSpan()) {
            size += item.size;
            EXPECT_EQ(item.path, item.isAggregate ? node.path : node.path + "/" + item.name);
        }
        EXPECT_EQ(size, node.size) << node.path;
        return true;
    });
}

TEST(Walk, TheResultTreeIsTheSameOnAnyThreadCountAndEveryNodeSitsUnderItsFolder) {
    for (const std::uint64_t nodeBudget : {40U, 3000U, 1'000'000U}) {
        std::optional<TreeNode> first;
        for (const std::size_t threads : {1U, 3U, 16U}) {
            FakeFileSystem files;
            addNestedFolders(files);
            ScanSettings settings = settingsFor(threads);
            settings.nodeBudget = nodeBudget;
            const ScanResult result = walkToEnd(files, settings);
            EXPECT_EQ(result.totalDirs, 3001U);
            expectNested(result.root);
            if (first) {
                EXPECT_TRUE(result.root == *first) << nodeBudget << " nodes, " << threads << " threads";
            } else {
                first = result.root;
            }
        }
    }
}

} // namespace
} // namespace sorvane::scanner
