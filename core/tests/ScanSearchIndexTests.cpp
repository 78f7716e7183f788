/*
 * Checks the filtering of a scan result's tree and largest-files list. Trees are built by hand,
 * wrapped into a result and filtered against a fixed time, then the kept nodes and the totals are
 * compared. A failing folder stays if something below it passes and is then resized to what it
 * keeps, while a passing folder retains its size. Child lists that stay unchanged share their
 * storage with the source instead of being copied.
 */
#include "TestNodes.h"
#include <sorvane/core/ScanSearchIndex.h>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

using testing::fileNode;
using testing::folderNode;

const Date now = dateFromMilliseconds(1'700'000'000'000);

// The totals 40 and 2 do not depend on the tree, so a test can tell totals carried over from the
// input from totals recounted after filtering. Path and size are read before root is moved from.
ScanResult resultOf(TreeNode root, std::vector<FileEntry> largest = {}) {
    ScanResult result;
    result.scanId = "S";
    result.targetPath = root.path;
    result.totalSize = root.size;
    result.totalFiles = 40;
    result.totalDirs = 2;
    result.root = std::move(root);
    result.largestFiles = std::move(largest);
    return result;
}

FileEntry entry(const std::string& path, std::uint32_t uid) {
    return FileEntry{
        std::string{paths::lastComponent(path)}, path, 10, 10, FileCategory::other, 1000, 1000, 1000, 0, uid};
}

// /a holding /a/b/report.txt (10 bytes) and /a/c/other.txt (5 bytes).
TreeNode reportTree() {
    return folderNode("/a", {folderNode("/a/b", {fileNode("/a/b/report.txt", 10)}),
                             folderNode("/a/c", {fileNode("/a/c/other.txt", 5)})});
}

TEST(ScanSearchIndex, AnInactiveFilterGivesTheResultItself) {
    const ScanResult result = resultOf(folderNode("/a", {fileNode("/a/empty", 0)}), {entry("/a/x", 1)});
    // A query of blanks counts as no condition. A recount of this tree would give 1 file and 1
    // folder, but the input totals are taken over, so matchCount is 40 + 2 = 42.
    const FilteredScanResult filtered = ScanSearchIndex::filter(result, ScanFilter{"  "}, now);
    EXPECT_TRUE(filtered.root.children->sharesStorageWith(*result.root.children));
    EXPECT_EQ(filtered.largestFiles, result.largestFiles);
    EXPECT_EQ(filtered.totalSize, result.totalSize);
    EXPECT_EQ(filtered.totalFiles, 40U);
    EXPECT_EQ(filtered.totalDirs, 2U);
    EXPECT_EQ(filtered.matchCount, 42);
    EXPECT_FALSE(filtered.isFiltered);
}

TEST(ScanSearchIndex, KeepsPassingItemsAndTheFoldersLeadingToThem) {
    const FilteredScanResult filtered =
        ScanSearchIndex::filter(resultOf(reportTree()), ScanFilter{"report"}, now);
    const TreeNode& root = filtered.root;
    EXPECT_EQ(root.size, 10U);
    EXPECT_EQ(root.childCount, 1);
    ASSERT_EQ(root.children->size(), 1U);
    const TreeNode& b = (*root.children)[0];
    EXPECT_EQ(b.path, "/a/b");
    EXPECT_EQ(b.size, 10U);
    ASSERT_EQ(b.children->size(), 1U);
    EXPECT_EQ((*b.children)[0].path, "/a/b/report.txt");
    EXPECT_EQ(filtered.totalSize, 10U);
    EXPECT_EQ(filtered.totalFiles, 1U);
    EXPECT_EQ(filtered.totalDirs, 2U);
    // The root, /a/b and report.txt: folders kept as the way to a match count too, as their new
    // size is above zero.
    EXPECT_EQ(filtered.matchCount, 3);
    EXPECT_TRUE(filtered.isFiltered);
}

TEST(ScanSearchIndex, NothingPassingLeavesAnEmptyRoot) {
    TreeNode root = reportTree();
    // Both fields are set so that the checks below can see them cleared on the emptied root.
    root.isAggregate = true;
    root.itemCount = 7;
    const FilteredScanResult filtered =
        ScanSearchIndex::filter(resultOf(root, {entry("/a/b/report.txt", 1)}), ScanFilter{"zzz"}, now);
    EXPECT_EQ(filtered.root.name, "a");
    EXPECT_EQ(filtered.root.path, "/a");
    EXPECT_EQ(filtered.root.kind, NodeKind::dir);
    EXPECT_EQ(filtered.root.size, 0U);
    EXPECT_EQ(filtered.root.allocated, 0U);
    EXPECT_EQ(filtered.root.childCount, 0);
    ASSERT_TRUE(filtered.root.children);
    EXPECT_TRUE(filtered.root.children->empty());
    EXPECT_EQ(filtered.root.isAggregate, false);
    EXPECT_FALSE(filtered.root.itemCount);
    EXPECT_EQ(filtered.totalSize, 0U);
    EXPECT_EQ(filtered.totalFiles, 0U);
    EXPECT_EQ(filtered.totalDirs, 1U);
    EXPECT_EQ(filtered.matchCount, 0);
    EXPECT_TRUE(filtered.largestFiles.empty());
}

TEST(ScanSearchIndex, APassingFolderWithNoPassingDescendantKeepsItsWholeSubtree) {
    std::vector<TreeNode> small;
    for (int i = 0; i < 4; ++i) {
        small.push_back(fileNode("/big/part" + std::to_string(i), 500'000'000));
    }
    const TreeNode big = folderNode("/big", std::move(small));
    // The folder adds up to 2,000,000,000 bytes and passes the minimum of 1,000,000,000, while its
    // four parts of 500,000,000 fail. With no passing descendant to narrow it down, the whole
    // subtree stays: 4 files + 1 folder = 5 matches.
    const FilteredScanResult whole =
        ScanSearchIndex::filter(resultOf(big), ScanFilter{"", "", 1'000'000'000}, now);
    EXPECT_TRUE(whole.root.children->sharesStorageWith(*big.children));
    EXPECT_EQ(whole.totalFiles, 4U);
    EXPECT_EQ(whole.matchCount, 5);
}

TEST(ScanSearchIndex, WhatStaysUnchangedKeepsSharingItsStorage) {
    const TreeNode match = folderNode(
        "/a/Match", {fileNode("/a/Match/x", 1), folderNode("/a/Match/y", {fileNode("/a/Match/y/z", 2)})});
    const TreeNode root = folderNode("/a", {match, fileNode("/a/other", 5)});
    // Matching ignores letter case and looks at the path, so what lies under /a/Match passes along
    // with the folder and need not be rebuilt. The root loses /a/other and shrinks from 8 bytes to
    // 1 + 2 = 3.
    const FilteredScanResult filtered = ScanSearchIndex::filter(resultOf(root), ScanFilter{"match"}, now);
    ASSERT_EQ(filtered.root.children->size(), 1U);
    const TreeNode& kept = (*filtered.root.children)[0];
    EXPECT_EQ(kept, match);
    EXPECT_TRUE(kept.children->sharesStorageWith(*match.children));
    EXPECT_EQ(filtered.root.size, 3U);
    EXPECT_EQ(filtered.totalFiles, 2U);
    EXPECT_EQ(filtered.totalDirs, 3U);
}

TEST(ScanSearchIndex, AStayingNodeCountsTheChildrenItLists) {
    // The scanner may count more entries than it lists; what stays reports what it lists.
    TreeNode folder = folderNode("/f", {fileNode("/f/a", 1), fileNode("/f/b", 2)});
    folder.childCount = 50;
    const TreeNode root = folderNode("/r", {folder});
    const FilteredScanResult whole = ScanSearchIndex::filter(resultOf(root), ScanFilter{"/f"}, now);
    EXPECT_EQ((*whole.root.children)[0].childCount, 2);
    // A file lists no children, so a count it carries is dropped.
    TreeNode file = fileNode("/r/x", 1);
    file.childCount = 3;
    const FilteredScanResult single =
        ScanSearchIndex::filter(resultOf(folderNode("/r", {file})), ScanFilter{"", "", 1}, now);
    EXPECT_FALSE((*single.root.children)[0].childCount);
}

TEST(ScanSearchIndex, APassingFolderKeepsItsSizeButListsOnlyPassingDescendants) {
    const TreeNode root =
        folderNode("/x", {folderNode("/x/y.log", {fileNode("/x/y.log/a.log", 4), fileNode("/x/y.log/b", 6),
                                                  fileNode("/x/y.log/c", 8)})});
    // y.log and a.log pass by extension. The folder keeps its 4 + 6 + 8 = 18 bytes though it now
    // lists a.log alone, so a size need not equal the sum of the listed children.
    const FilteredScanResult filtered = ScanSearchIndex::filter(resultOf(root), ScanFilter{"", "log"}, now);
    const TreeNode& folder = (*filtered.root.children)[0];
    EXPECT_EQ(folder.size, 18U);
    EXPECT_EQ(folder.childCount, 1);
    ASSERT_EQ(folder.children->size(), 1U);
    EXPECT_EQ((*folder.children)[0].path, "/x/y.log/a.log");
    EXPECT_EQ(filtered.root.size, 18U) << "the failing root is resized to its kept child";
    EXPECT_EQ(filtered.totalSize, 18U);
}

TEST(ScanSearchIndex, EmptyItemsAreKeptButNotCountedAsMatches) {
    const TreeNode root = folderNode("/d", {fileNode("/d/a.txt", 0), fileNode("/d/b.bin", 3)});
    const FilteredScanResult filtered = ScanSearchIndex::filter(resultOf(root), ScanFilter{"", "txt"}, now);
    // The empty file still counts in the file total; matchCount is what leaves out zero-size
    // items.
    EXPECT_EQ(filtered.totalFiles, 1U);
    EXPECT_EQ(filtered.totalDirs, 1U);
    EXPECT_EQ(filtered.matchCount, 0) << "a 0-byte file and its resized, empty parent";
    EXPECT_EQ(filtered.root.size, 0U);
}

TEST(ScanSearchIndex, OwnerConditionAppliesToTreeAndLargestFiles) {
    const TreeNode root =
        folderNode("/o", {fileNode("/o/mine", 5, 1000, 501), fileNode("/o/theirs", 7, 1000, 0)});
    // The same owner condition, 501, must also reach the largest-files list, which is passed in
    // separately from the tree.
    const FilteredScanResult filtered =
        ScanSearchIndex::filter(resultOf(root, {entry("/o/theirs", 0), entry("/o/mine", 501)}),
                                ScanFilter{"", "", std::nullopt, std::nullopt, 501}, now);
    ASSERT_EQ(filtered.largestFiles.size(), 1U);
    EXPECT_EQ(filtered.largestFiles[0].path, "/o/mine");
    ASSERT_EQ(filtered.root.children->size(), 1U);
    EXPECT_EQ((*filtered.root.children)[0].path, "/o/mine");
    EXPECT_EQ(filtered.totalSize, 5U);
}

TEST(ScanSearchIndex, FiltersVeryDeepTreesWithoutRecursion) {
    // Each level wraps the one before, so a filter making one call per level would need 20,000
    // nested frames. The match is the leaf, so the folders above it must all be kept.
    TreeNode node = fileNode("/deep/leaf.txt", 1);
    for (int level = 0; level < 20000; ++level) {
        node = folderNode("/deep", {std::move(node)});
    }
    const FilteredScanResult filtered = ScanSearchIndex::filter(resultOf(node), ScanFilter{"leaf"}, now);
    EXPECT_EQ(filtered.totalFiles, 1U);
    EXPECT_EQ(filtered.totalDirs, 20000U);
}

} // namespace
} // namespace sorvane
