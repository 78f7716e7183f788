/*
 * Tests how a tree scanned in part is filled in: picking the next unloaded folder, finding a node
 * by path, replacing its subtree, and merging a second scan's result into the first. The merging
 * tests draw on two builders, a base result in which /r/u is still unloaded and a sub-scan of
 * /r/u, so the expected totals follow from those two sets of numbers and a change to either
 * builder moves them. Trees are built anew in each test, so the tests do not depend on their
 * order.
 */
#include "TestTrees.h"

#include <sorvane/core/ProgressiveScan.h>

#include <gtest/gtest.h>

#include <limits>

namespace sorvane {
namespace {

using namespace testtrees;

TEST(ProgressiveScan, NeedsLoadingOnlyResumableFolders) {
    TreeNode resumableFile = fileNode("/f", 1);
    resumableFile.isResumable = true;
    TreeNode loadedFolder = folderNode("/d", {});
    // A missing child list alone does not mean the folder waits to be loaded; the resumable mark
    // decides, and then just for folders.
    loadedFolder.children.reset();
    EXPECT_FALSE(ProgressiveScan::needsLoading(resumableFile));
    EXPECT_FALSE(ProgressiveScan::needsLoading(loadedFolder));
    EXPECT_TRUE(ProgressiveScan::needsLoading(unloadedFolder("/u")));
}

TEST(ProgressiveScan, NextUnloadedPathPrefersPrioritizedFoldersInVisitingOrder) {
    // Breadth first visits /r/shallow (depth 1), /r/b/x (depth 2), then /r/a/b/deep (depth 3).
    const TreeNode root =
        folderNode("/r", {folderNode("/r/a", {folderNode("/r/a/b", {unloadedFolder("/r/a/b/deep")})}),
                          unloadedFolder("/r/shallow"), folderNode("/r/b", {unloadedFolder("/r/b/x")})});
    const std::vector<std::string> none;
    // The deeper path is listed first, to tell list order from visiting order: /r/b/x at depth 2
    // still wins over /r/a/b/deep at depth 3.
    const std::vector<std::string> deepFirst{"/r/a/b/deep", "/r/b/x"};
    const std::vector<std::string> deep{"/r/a/b/deep"};
    EXPECT_EQ(ProgressiveScan::nextUnloadedPath(root, none, {}), "/r/shallow");
    EXPECT_EQ(ProgressiveScan::nextUnloadedPath(root, deep, {}), "/r/a/b/deep");
    EXPECT_EQ(ProgressiveScan::nextUnloadedPath(root, deepFirst, {}), "/r/b/x"); // visited first
    EXPECT_EQ(ProgressiveScan::nextUnloadedPath(root, none, {"/r/shallow"}), "/r/b/x");
    EXPECT_EQ(ProgressiveScan::nextUnloadedPath(root, none, {"/r/shallow", "/r/b/x", "/r/a/b/deep"}),
              std::nullopt);
    EXPECT_EQ(ProgressiveScan::nextUnloadedPath(folderNode("/r", {fileNode("/r/f", 1)}), none, {}),
              std::nullopt);
    EXPECT_EQ(ProgressiveScan::nextUnloadedPath(unloadedFolder("/r"), none, {}), "/r");

    // An excluded folder's descendants are still visited.
    TreeNode excludedParent = unloadedFolder("/r/p");
    excludedParent.children = TreeNodeList{unloadedFolder("/r/p/c")};
    EXPECT_EQ(ProgressiveScan::nextUnloadedPath(folderNode("/r", {excludedParent}), none, {"/r/p"}),
              "/r/p/c");
}

TEST(ProgressiveScan, FindNodeMatchesExactPaths) {
    // A folder and a file share the path /r/a, so the test can tell which match is returned.
    const TreeNode root =
        folderNode("/r", {folderNode("/r/a", {fileNode("/r/a/f", 3)}), fileNode("/r/a", 9)});
    const auto found = ProgressiveScan::findNode("/r/a", root);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->kind, NodeKind::dir); // the first in depth-first order
    EXPECT_EQ(ProgressiveScan::findNode("/r/a/f", root).value().size, 3U);
    // Paths are compared as plain text: a trailing slash or another letter case finds nothing.
    EXPECT_EQ(ProgressiveScan::findNode("/r/a/", root), std::nullopt);
    EXPECT_EQ(ProgressiveScan::findNode("/R/a", root), std::nullopt);
}

TEST(ProgressiveScan, ReplacingSubtreeRecomputesAncestorsAndSharesTheRest) {
    TreeNode target = unloadedFolder("/r/a/u", 1);
    TreeNode parent = folderNode("/r/a", {target, fileNode("/r/a/f", 2)});
    parent.isResumable = true;
    parent.isComplete = false;
    const TreeNode untouched = folderNode("/r/b", {fileNode("/r/b/g", 5)});
    TreeNode root = folderNode("/r", {parent, untouched});
    root.isResumable = true;

    TreeNode loaded = folderNode("/r/a/u", {fileNode("/r/a/u/x", 40)});
    loaded.isComplete = false;
    const TreeNode replaced = ProgressiveScan::replacingSubtree(root, "/r/a/u", loaded);

    // Sizes are summed from the changed folder up: 40 + 2 gives 42 for /r/a, and 42 + 5 gives 47
    // for the root.
    EXPECT_EQ(replaced.size, 47U);
    EXPECT_EQ(replaced.allocated, 47U);
    EXPECT_FALSE(replaced.isResumable);
    EXPECT_FALSE(replaced.isComplete); // the loaded folder is incomplete
    const TreeNode newParent = childrenOf(replaced).at(0);
    EXPECT_EQ(newParent.size, 42U);
    EXPECT_FALSE(newParent.isResumable);
    EXPECT_FALSE(newParent.isComplete);
    EXPECT_EQ(childrenOf(newParent).at(0), loaded);
    EXPECT_EQ(newParent.name, "a");
    // The sibling /r/b keeps the very same child list, not an equal copy.
    EXPECT_TRUE(childrenOf(replaced).at(1).children.value().sharesStorageWith(untouched.children.value()));

    // With the loaded folder complete, both ancestors become complete, although /r/a was marked
    // incomplete in the input.
    loaded.isComplete = true;
    const TreeNode complete = ProgressiveScan::replacingSubtree(root, "/r/a/u", loaded);
    EXPECT_TRUE(complete.isComplete);
    EXPECT_TRUE(childrenOf(complete).at(0).isComplete);
}

TEST(ProgressiveScan, ReplacingSubtreeLeavesTheTreeAsItWasWhenNothingChanges) {
    TreeNode root = folderNode("/r", {unloadedFolder("/r/u", 1), fileNode("/r/f", 2)}, 99);
    // Rebuilding the root would clear this mark, as in the test before, so equality shows that the
    // root was left alone.
    root.isResumable = true;
    root.isComplete = false;
    // Two ways for nothing to change: the replacement equals what is there, or the path is not in
    // the tree.
    for (const auto& [path, replacement] :
         {std::pair{"/r/u", unloadedFolder("/r/u", 1)}, std::pair{"/r/missing", fileNode("/r/missing", 7)}}) {
        const TreeNode result = ProgressiveScan::replacingSubtree(root, path, replacement);
        EXPECT_EQ(result, root) << path;
        EXPECT_TRUE(result.children.value().sharesStorageWith(root.children.value())) << path;
    }
    EXPECT_EQ(ProgressiveScan::replacingSubtree(root, "/r", fileNode("/r", 3)), fileNode("/r", 3));
}

TEST(ProgressiveScan, ReplacingSubtreeInAVeryDeepTree) {
    TreeNode root = unloadedFolder("/deep/bottom");
    // Wraps the unloaded folder in 100,000 others, a depth at which one stack frame per level
    // could exhaust the stack. The 8 bytes must be carried up through them all.
    for (int level = 0; level < 100'000; ++level) {
        root = folderNode("/deep/" + std::to_string(level), {std::move(root)});
    }
    const TreeNode replaced =
        ProgressiveScan::replacingSubtree(root, "/deep/bottom", fileNode("/deep/bottom", 8));
    EXPECT_EQ(replaced.size, 8U);
    EXPECT_EQ(ProgressiveScan::findNode("/deep/bottom", replaced).value().kind, NodeKind::file);
}

ScanResult baseResult() {
    // The entry /r/u/old with size 3 lies below the folder to be grafted and is stale after a
    // merge; /r/u2 shares letters with that folder but lies beside it.
    ScanResult base = resultOf(
        "base", folderNode("/r", {unloadedFolder("/r/u", 10), fileNode("/r/u2", 4), fileNode("/r/f", 5)}),
        {fileEntry("/r/f", 5), fileEntry("/r/u/old", 3)});
    base.totalFiles = 10;
    base.totalDirs = 3;
    base.errors = 1;
    base.durationMs = 100;
    base.timings = ScanTimings{1.5, 0.5};
    base.skippedCloudPaths = std::vector<std::string>{"/r/u", "/r/u/cloud", "/r/u2/cloud", "/r/z"};
    return base;
}

ScanResult subScan() {
    ScanResult sub = resultOf("sub", folderNode("/r/u", {fileNode("/r/u/old", 30), fileNode("/r/u/new", 5)}),
                              {fileEntry("/r/u/old", 30), fileEntry("/r/u/new", 5)});
    sub.totalFiles = 2;
    sub.totalDirs = 1;
    sub.errors = 2;
    sub.cancelled = true;
    sub.skippedCloudPaths = std::vector<std::string>{"/r/u/other", "/r/z"};
    return sub;
}

TEST(ProgressiveScan, MergingGraftsTheSubScan) {
    const ScanResult merged = ProgressiveScan::merging(baseResult(), subScan(), "/r/u");
    EXPECT_EQ(merged.scanId, "base");
    EXPECT_EQ(merged.durationMs, 100U);
    // The root is summed anew: 35 for the grafted /r/u, 4 for /r/u2 and 5 for /r/f. The 10 that
    // stood for /r/u before is gone.
    EXPECT_EQ(merged.totalSize, 44U);
    EXPECT_EQ(merged.totalFiles, 12U);
    EXPECT_EQ(merged.totalDirs, 3U); // the grafted folder was counted by both
    EXPECT_EQ(merged.errors, 3U);
    EXPECT_TRUE(merged.cancelled);
    EXPECT_EQ(merged.timings, (ScanTimings{1.5, 0.5}));
    // "/r/u" itself and what lies below it go; the sibling "/r/u2" that only shares letters stays.
    EXPECT_EQ(merged.skippedCloudPaths, (std::vector<std::string>{"/r/u/other", "/r/u2/cloud", "/r/z"}));
    // Equal sizes come in path order.
    std::vector<std::string> largest;
    for (const FileEntry& entry : merged.largestFiles) {
        largest.push_back(entry.path);
    }
    // The base entry for /r/u/old is dropped in favour of the sub-scan's 30, so the path appears
    // once.
    EXPECT_EQ(largest, (std::vector<std::string>{"/r/u/old", "/r/f", "/r/u/new"}));
}

TEST(ProgressiveScan, MergingCountsByWhatThePathNamesInTheBase) {
    const std::pair<std::string, std::uint64_t> cases[] = {
        {"/r/u", 3},       // a folder: counted once, by the sub-scan
        {"/r/f", 4},       // a file: nothing to take off
        {"/r/missing", 4}, // not in the base
    };
    for (const auto& [path, dirs] : cases) {
        EXPECT_EQ(ProgressiveScan::merging(baseResult(), subScan(), path).totalDirs, dirs) << path;
    }
    ScanResult noDirs = baseResult();
    noDirs.totalDirs = 0;
    // The folder to take off is subtracted from 0 without wrapping, then the sub-scan's 1 is
    // added; a wrapped count would end at 0.
    EXPECT_EQ(ProgressiveScan::merging(noDirs, subScan(), "/r/u").totalDirs, 1U);

    // With no such path the tree stays as it was, yet the sub-scan's counts are still added: 10 +
    // 2 files.
    const ScanResult elsewhere = ProgressiveScan::merging(baseResult(), subScan(), "/r/missing");
    EXPECT_EQ(elsewhere.root, baseResult().root);
    EXPECT_EQ(elsewhere.totalSize, baseResult().root.size);
    EXPECT_EQ(elsewhere.totalFiles, 12U);
}

TEST(ProgressiveScan, MergingHoldsCountsAtTheLargestValue) {
    constexpr auto max = std::numeric_limits<std::uint64_t>::max();
    ScanResult base = baseResult();
    // Adding the sub-scan's 2 files would wrap to 0, and its 2 errors would turn the largest value
    // into 1; both must stop at the largest value.
    base.totalFiles = max - 1;
    base.errors = max;
    const ScanResult merged = ProgressiveScan::merging(base, subScan(), "/r/u");
    EXPECT_EQ(merged.totalFiles, max);
    EXPECT_EQ(merged.errors, max);
}

TEST(ProgressiveScan, MergedLargestFilesKeepTheLargest500) {
    ScanResult base = baseResult();
    base.largestFiles.clear();
    ScanResult sub = subScan();
    sub.largestFiles.clear();
    for (std::uint64_t i = 0; i < 300; ++i) {
        base.largestFiles.push_back(fileEntry("/r/b" + std::to_string(i), 1000 + i));
        sub.largestFiles.push_back(fileEntry("/r/u/s" + std::to_string(i), 2000 + i));
    }
    // 600 candidates compete: the sub-scan's 300 (2000 to 2299) all stay, leaving 200 places for
    // the base's 1100 to 1299.
    const ScanResult merged = ProgressiveScan::merging(base, sub, "/r/u");
    ASSERT_EQ(merged.largestFiles.size(), 500U);
    EXPECT_EQ(merged.largestFiles.front().size, 2299U);
    EXPECT_EQ(merged.largestFiles.back().size, 1100U);
}

TEST(ProgressiveScan, SettingDurationChangesOnlyTheDuration) {
    const ScanResult base = baseResult();
    ScanResult expected = base;
    expected.durationMs = 7;
    EXPECT_EQ(ProgressiveScan::settingDuration(base, 7), expected);
}

} // namespace
} // namespace sorvane
