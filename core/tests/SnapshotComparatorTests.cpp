/*
 * Checks how two scans are compared: which folders grew, which large files came or went, and how
 * the totals moved. The comparison tests pass a previous and a current result, in that order, with
 * a limit on the length of the lists. Normalised paths serve as the identity of folders and files,
 * so a moved file is both a deleted and a new one. Growth is credited to the folder that holds it,
 * so a parent does not repeat what its subfolders explain.
 */
#include "TestTrees.h"

#include <sorvane/core/SnapshotComparator.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

namespace sorvane {
namespace {

using namespace testtrees;

// Keeps the order of the comparison, so checks on the returned list cover ranking as well as
// membership.
std::vector<std::string> growthPaths(const SnapshotComparison& comparison) {
    std::vector<std::string> out;
    for (const SnapshotNodeDelta& delta : comparison.folderGrowth) {
        out.push_back(delta.path);
    }
    return out;
}

std::vector<std::string> entryPaths(const std::vector<FileEntry>& entries) {
    std::vector<std::string> out;
    for (const FileEntry& entry : entries) {
        out.push_back(entry.path);
    }
    return out;
}

TEST(SnapshotComparator, NormalizePath) {
    // A relative path is resolved against the working directory, so that expected value has to be
    // built at run time.
    const std::string cwd = std::filesystem::current_path().string();
    const std::pair<std::string, std::string> cases[] = {
        {"/", "/"},         {"/a/b", "/a/b"},      {"/a/b/", "/a/b"},
        {"/a/./b", "/a/b"}, {"/a/x/../b", "/a/b"}, {"//a//b//", "/a/b"},
        {"/a/..", "/"},     {"/A/b", "/A/b"},      {"x/y", cwd + "/x/y"},
    };
    for (const auto& [path, normalized] : cases) {
        EXPECT_EQ(SnapshotComparator::normalizePath(path), normalized) << path;
    }
}

TEST(SnapshotComparator, IdenticalResultsGiveNoChanges) {
    const ScanResult scan = resultOf("a", folderNode("/r", {folderNode("/r/d", {fileNode("/r/d/f", 10)})}),
                                     {fileEntry("/r/d/f", 10)});
    const SnapshotComparison comparison = SnapshotComparator::compare(scan, scan, 20);
    EXPECT_EQ(comparison.totalSizeDelta, 0);
    EXPECT_EQ(comparison.totalFilesDelta, 0);
    EXPECT_TRUE(comparison.folderGrowth.empty());
    EXPECT_TRUE(comparison.newLargeFiles.empty());
    EXPECT_TRUE(comparison.deletedLargeFiles.empty());
}

TEST(SnapshotComparator, GrowthIsCountedAtTheDeepestFolderThatHoldsIt) {
    // Previous and current sizes of each folder, and the unexplained growth the comparison must list.
    const ScanResult previous = resultOf(
        "old",
        folderNode("/r",
                   {
                       folderNode("/r/up", {fileNode("/r/up/f", 10), folderNode("/r/up/sub", {}, 4)}),
                       folderNode("/r/mixed", {fileNode("/r/mixed/f", 1), folderNode("/r/mixed/s", {}, 10)}),
                       folderNode("/r/parent", {folderNode("/r/parent/child", {}, 5)}),
                       folderNode("/r/shrunk", {}, 50),
                       fileNode("/r/own", 1),
                   }));
    const ScanResult current = resultOf(
        "new",
        folderNode("/r",
                   {
                       // +10: subfolder +4, own files +6
                       folderNode("/r/up", {fileNode("/r/up/f", 16), folderNode("/r/up/sub", {}, 8)}),
                       // +2: own files +5, subfolder -3
                       folderNode("/r/mixed", {fileNode("/r/mixed/f", 6), folderNode("/r/mixed/s", {}, 7)}),
                       // +7, all inside the child
                       folderNode("/r/parent", {folderNode("/r/parent/child", {}, 12)}),
                       folderNode("/r/shrunk", {}, 20), folderNode("/r/new", {fileNode("/r/new/a", 3)}),
                       fileNode("/r/own", 100), // growth of the root's own files
                   }));
    // The root is not listed although its own file grew by 99 bytes, and neither is /r/shrunk,
    // which lost 30.
    const SnapshotComparison comparison = SnapshotComparator::compare(previous, current, 20);

    // The last number is the growth left after subtracting what the subfolders gained, and the
    // list is sorted by it, largest first. For /r/up, 24 - 14 = 10, less 4 for sub, gives 6. A
    // shrinking subfolder is not added back: /r/mixed shows its net 13 - 11 = 2, not the 5 its own
    // file gained. /r/parent has 7 - 7 = 0 left and drops out.
    const std::vector<SnapshotNodeDelta> expected = {
        {"child", "/r/parent/child", NodeKind::dir, 5, 12, 7}, {"up", "/r/up", NodeKind::dir, 14, 24, 6},
        {"sub", "/r/up/sub", NodeKind::dir, 4, 8, 4},          {"new", "/r/new", NodeKind::dir, 0, 3, 3},
        {"mixed", "/r/mixed", NodeKind::dir, 11, 13, 2},
    };
    EXPECT_EQ(comparison.folderGrowth, expected);
}

TEST(SnapshotComparator, EqualGrowthIsOrderedLikeTheFinder) {
    const ScanResult previous = resultOf("old", folderNode("/r", {}));
    // Four folders tie at 5 bytes, so their names decide. Digits compare as numbers, which puts
    // name2 before name10; plain byte order would reverse these two.
    const ScanResult current = resultOf("new", folderNode("/r", {
                                                                    folderNode("/r/name10", {}, 5),
                                                                    folderNode("/r/b", {}, 5),
                                                                    folderNode("/r/name2", {}, 5),
                                                                    folderNode("/r/A", {}, 5),
                                                                    folderNode("/r/big", {}, 9),
                                                                }));
    const SnapshotComparison comparison = SnapshotComparator::compare(previous, current, 20);
    EXPECT_EQ(growthPaths(comparison),
              (std::vector<std::string>{"/r/big", "/r/A", "/r/b", "/r/name2", "/r/name10"}));

    // The limit cuts the list after sorting, so what remains is the front of the full ranking, not
    // the first two folders of the tree.
    const SnapshotComparison limited = SnapshotComparator::compare(previous, current, 2);
    EXPECT_EQ(growthPaths(limited), (std::vector<std::string>{"/r/big", "/r/A"}));
}

TEST(SnapshotComparator, LargeFilesThatAppearedOrDisappeared) {
    // listed-only is in the previous large-files list without a node in the previous tree. The
    // current tree holds it with a trailing slash, and after normalisation the two match, so it is
    // not reported as deleted.
    const ScanResult previous = resultOf(
        "old",
        folderNode("/r", {folderNode("/r/a", {fileNode("/r/a/moved", 50), fileNode("/r/a/kept", 40)}),
                          fileNode("/r/gone", 30), fileNode("/r/tiny", 1)}),
        {fileEntry("/r/a/moved", 50), fileEntry("/r/a/kept", 40), fileEntry("/r/gone", 30),
         fileEntry("/r/listed-only", 30)});
    // "kept" left the largest-files list but is still a file of the tree; "tiny" joined the list.
    const ScanResult current = resultOf(
        "new",
        folderNode("/r", {folderNode("/r/a", {fileNode("/r/a/kept", 40)}), fileNode("/r/b/moved", 50),
                          fileNode("/r/tiny", 1), fileNode("/r/fresh", 50), fileNode("/r/listed-only/", 30)}),
        {fileEntry("/r/fresh", 50), fileEntry("/r/tiny", 1), fileEntry("/r/b/moved", 50)});
    const SnapshotComparison comparison = SnapshotComparator::compare(previous, current, 20);
    // tiny is left out because the previous tree already held it. moved keeps its name and size
    // but has a new path, so it appears in both lists.
    EXPECT_EQ(entryPaths(comparison.newLargeFiles), (std::vector<std::string>{"/r/fresh", "/r/b/moved"}));
    EXPECT_EQ(entryPaths(comparison.deletedLargeFiles), (std::vector<std::string>{"/r/a/moved", "/r/gone"}));

    // A limit of 0 empties the lists but leaves the totals alone.
    const SnapshotComparison none = SnapshotComparator::compare(previous, current, 0);
    EXPECT_TRUE(none.newLargeFiles.empty());
    EXPECT_TRUE(none.deletedLargeFiles.empty());
    EXPECT_TRUE(none.folderGrowth.empty());
    EXPECT_EQ(none.totalSizeDelta, comparison.totalSizeDelta);
}

TEST(SnapshotComparator, WithoutKnownFilesEveryLargeFileIsNew) {
    // The previous scan has no file in its tree or its list, so nothing marks a current file as
    // already known. The result comes largest first, y with 2 bytes before x with 1, against the
    // input order.
    const ScanResult previous = resultOf("old", folderNode("/r", {folderNode("/r/d", {})}));
    const ScanResult current = resultOf("new", folderNode("/r", {fileNode("/r/x", 1), fileNode("/r/y", 2)}),
                                        {fileEntry("/r/x", 1), fileEntry("/r/y", 2)});
    EXPECT_EQ(entryPaths(SnapshotComparator::compare(previous, current, 20).newLargeFiles),
              (std::vector<std::string>{"/r/y", "/r/x"}));
}

TEST(SnapshotComparator, PathsMatchAfterNormalisationButNotAcrossLetterCase) {
    // /r/./d/ and /r/x/../f normalise to /r/d and /r/f, so they match and give no change. Case and
    // case are two folders, which makes /r/case new with a growth of 10.
    const ScanResult previous =
        resultOf("old", folderNode("/r/", {folderNode("/r/./d/", {}, 10), folderNode("/r/Case", {}, 10)}),
                 {fileEntry("/r/x/../f", 1), fileEntry("/r/G", 1)});
    const ScanResult current =
        resultOf("new", folderNode("/r", {folderNode("/r/d", {}, 10), folderNode("/r/case", {}, 10)}),
                 {fileEntry("/r/f", 1), fileEntry("/r/g", 1)});
    const SnapshotComparison comparison = SnapshotComparator::compare(previous, current, 20);
    EXPECT_EQ(growthPaths(comparison), (std::vector<std::string>{"/r/case"}));
    EXPECT_EQ(entryPaths(comparison.newLargeFiles), (std::vector<std::string>{"/r/g"}));
    EXPECT_EQ(entryPaths(comparison.deletedLargeFiles), (std::vector<std::string>{"/r/G"}));
}

TEST(SnapshotComparator, TotalDeltasClamp) {
    // Totals are unsigned 64-bit but deltas are signed, so a difference of the full unsigned
    // maximum does not fit and is held at the signed maximum. The lower end is the negated
    // maximum, not the type's minimum, which is one smaller. Going from 7 to 5 must give -2, where
    // plain unsigned subtraction would wrap round.
    constexpr auto max = std::numeric_limits<std::uint64_t>::max();
    constexpr auto maxDelta = std::numeric_limits<std::int64_t>::max();
    ScanResult small = resultOf("a", folderNode("/r", {}));
    ScanResult huge = small;
    huge.totalSize = max;
    huge.totalAllocated = 5;
    small.totalAllocated = 7;
    huge.totalFiles = 3;
    EXPECT_EQ(SnapshotComparator::compare(small, huge, 20).totalSizeDelta, maxDelta);
    EXPECT_EQ(SnapshotComparator::compare(huge, small, 20).totalSizeDelta, -maxDelta);
    EXPECT_EQ(SnapshotComparator::compare(small, huge, 20).totalAllocatedDelta, -2);
    EXPECT_EQ(SnapshotComparator::compare(small, huge, 20).totalFilesDelta, 3);
}

TEST(SnapshotComparator, VeryDeepTreesDoNotExhaustTheStack) {
    TreeNode previous = fileNode("/d/leaf", 1);
    TreeNode current = fileNode("/d/leaf", 2);
    // With 100,000 levels, a walk making one call per level could overflow the stack. That goes
    // for destroying the trees too, as they are released within this test.
    for (int level = 0; level < 100'000; ++level) {
        previous = folderNode("/d", {std::move(previous)});
        current = folderNode("/d/x", {std::move(current)});
    }
    const SnapshotComparison comparison = SnapshotComparator::compare(resultOf("a", std::move(previous)),
                                                                      resultOf("b", std::move(current)), 20);
    EXPECT_TRUE(comparison.folderGrowth.empty()); // every folder shares the root's path
}

} // namespace
} // namespace sorvane
