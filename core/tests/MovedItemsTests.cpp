#include "TestTrees.h"

#include <sorvane/core/MovedItems.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvane {
namespace {

using namespace testtrees;

// Allocated sizes differ from sizes, so a slip between the two shows.
std::uint64_t blocksFor(std::uint64_t size) {
    return (size + 4095) / 4096 * 4096;
}

TreeNode file(const std::string& path, std::uint64_t size) {
    TreeNode node = fileNode(path, size);
    node.allocated = blocksFor(size);
    return node;
}

TreeNode gathered(const std::string& folderPath, std::uint64_t size, std::uint64_t count) {
    TreeNode node = fileNode(folderPath, size);
    node.name = "Smaller items";
    node.allocated = count * 4096;
    node.isAggregate = true;
    node.itemCount = count;
    return node;
}

// A folder whose sizes are its children's sums; `childCount` also counts the gathered entries.
TreeNode folder(const std::string& path, std::vector<TreeNode> children,
                std::optional<std::int64_t> childCount = std::nullopt) {
    std::uint64_t allocated = 0;
    for (const TreeNode& child : children) {
        allocated += child.allocated;
    }
    TreeNode node = folderNode(path, std::move(children));
    node.allocated = allocated;
    if (childCount) {
        node.childCount = childCount;
    }
    return node;
}

ScanResult withCounts(ScanResult result, std::uint64_t files, std::uint64_t dirs) {
    result.totalFiles = files;
    result.totalDirs = dirs;
    return result;
}

// /r
// ├── Smaller items (/r: 4 entries) — first, as a list sorted by size may place it
// ├── a
// │   ├── f1
// │   ├── sub
// │   │   └── g
// │   └── Smaller items (/r/a: 3 entries)
// ├── b
// └── ab
TreeNode gatheredInR() {
    return gathered("/r", 8, 4);
}
TreeNode gatheredInA() {
    return gathered("/r/a", 6, 3);
}
TreeNode sub() {
    return folder("/r/a/sub", {file("/r/a/sub/g", 5)});
}
TreeNode folderA(std::vector<TreeNode> children, std::int64_t childCount) {
    return folder("/r/a", std::move(children), childCount);
}
TreeNode fullA() {
    return folderA({file("/r/a/f1", 10), sub(), gatheredInA()}, 5);
}

ScanResult sample() {
    return withCounts(resultOf("s",
                               folder("/r", {gatheredInR(), fullA(), file("/r/b", 100), file("/r/ab", 7)}, 7),
                               {fileEntry("/r/b", 100), fileEntry("/r/a/f1", 10), fileEntry("/r/ab", 7),
                                fileEntry("/r/a/sub/g", 5)}),
                      11, 3);
}

ScanResult emptiedSample() {
    return withCounts(resultOf("s", folder("/r", {}, 0)), 0, 1);
}

// /
// ├── a
// │   └── x
// └── b
ScanResult atTopLevel() {
    return withCounts(resultOf("t", folder("/", {folder("/a", {file("/a/x", 3)}), file("/b", 4)}),
                               {fileEntry("/b", 4), fileEntry("/a/x", 3)}),
                      2, 2);
}

TEST(MovedItems, ResultLosesTheMovedNodesAndWhatTheyHeld) {
    struct Case {
        const char* name;
        ScanResult input;
        std::vector<std::string> moved;
        ScanResult expected;
    };
    const Case cases[] = {
        {"a file deep down: every ancestor shrinks, only its folder loses a child",
         sample(),
         {"/r/a/sub/g"},
         withCounts(resultOf("s",
                             folder("/r",
                                    {gatheredInR(),
                                     folderA({file("/r/a/f1", 10), folder("/r/a/sub", {}), gatheredInA()}, 5),
                                     file("/r/b", 100), file("/r/ab", 7)},
                                    7),
                             {fileEntry("/r/b", 100), fileEntry("/r/a/f1", 10), fileEntry("/r/ab", 7)}),
                    10, 3)},
        {"a folder with its subtree and gathered node, not its name-prefix sibling",
         sample(),
         {"/r/a"},
         withCounts(resultOf("s", folder("/r", {gatheredInR(), file("/r/b", 100), file("/r/ab", 7)}, 6),
                             {fileEntry("/r/b", 100), fileEntry("/r/ab", 7)}),
                    6, 1)},
        {"a name-prefix sibling, not the folder",
         sample(),
         {"/r/ab"},
         withCounts(resultOf("s", folder("/r", {gatheredInR(), fullA(), file("/r/b", 100)}, 6),
                             {fileEntry("/r/b", 100), fileEntry("/r/a/f1", 10), fileEntry("/r/a/sub/g", 5)}),
                    10, 3)},
        {"paths inside a moved folder, and repeats, count once",
         sample(),
         {"/r/a/sub/g", "/r/a", "/r/a/f1", "/r/a"},
         withCounts(resultOf("s", folder("/r", {gatheredInR(), file("/r/b", 100), file("/r/ab", 7)}, 6),
                             {fileEntry("/r/b", 100), fileEntry("/r/ab", 7)}),
                    6, 1)},
        {"spines sharing the root",
         sample(),
         {"/r/b", "/r/a/f1"},
         withCounts(
             resultOf("s",
                      folder("/r", {gatheredInR(), folderA({sub(), gatheredInA()}, 4), file("/r/ab", 7)}, 6),
                      {fileEntry("/r/ab", 7), fileEntry("/r/a/sub/g", 5)}),
             9, 3)},
        {"the root: it stays, empty", sample(), {"/r"}, emptiedSample()},
        {"an ancestor of the root", sample(), {"/"}, emptiedSample()},
        {"below a root named /",
         atTopLevel(),
         {"/a"},
         withCounts(resultOf("t", folder("/", {file("/b", 4)}), {fileEntry("/b", 4)}), 1, 1)},
    };
    for (const Case& c : cases) {
        const ScanResult out = moveditems::withoutPaths(c.input, c.moved);
        EXPECT_EQ(out, c.expected) << c.name;
        // A result prints as bytes, so the totals are checked apart to show their numbers.
        EXPECT_EQ(out.totalSize, c.expected.totalSize) << c.name;
        EXPECT_EQ(out.totalAllocated, c.expected.totalAllocated) << c.name;
        EXPECT_EQ(out.totalFiles, c.expected.totalFiles) << c.name;
        EXPECT_EQ(out.totalDirs, c.expected.totalDirs) << c.name;
    }
}

TEST(MovedItems, PathsTheTreeDoesNotHoldChangeNothingAndShareTheTree) {
    const ScanResult input = sample();
    // Not listed, below a file, a name prefix of a listed file, outside the root, and the root with a
    // trailing "/" (paths compare exactly).
    const std::vector<std::string> moved{"/r/zzz", "/r/a/sub/g/deeper", "/r/a/f", "/elsewhere/x", "/r/"};
    const ScanResult out = moveditems::withoutPaths(input, moved);
    EXPECT_EQ(out, input);
    ASSERT_TRUE(out.root.children.has_value());
    EXPECT_TRUE(out.root.children->sharesStorageWith(*input.root.children));
}

TEST(MovedItems, OnlyTheSpineIsRebuilt) {
    const ScanResult input = sample();
    const ScanResult out = moveditems::withoutPaths(input, {"/r/b"});
    const TreeNode& aBefore = input.root.childSpan()[1];
    const TreeNode& aAfter = out.root.childSpan()[1];
    ASSERT_EQ(aAfter.path, "/r/a");
    EXPECT_TRUE(aAfter.children->sharesStorageWith(*aBefore.children));
    EXPECT_FALSE(out.root.children->sharesStorageWith(*input.root.children));
}

TEST(MovedItems, FocusedSubtree) {
    struct Case {
        const char* name;
        TreeNode focus;
        std::vector<std::string> moved;
        std::optional<TreeNode> expected;
    };
    const Case cases[] = {
        {"the focus itself", fullA(), {"/r/a"}, std::nullopt},
        {"an ancestor of the focus", sub(), {"/r/a"}, std::nullopt},
        {"a gathered focus goes with its folder", gatheredInA(), {"/r/a"}, std::nullopt},
        {"a gathered focus stays when a folder it gathers from is moved",
         gatheredInR(),
         {"/r/a"},
         gatheredInR()},
        {"a descendant of the focus",
         fullA(),
         {"/r/a/sub/g"},
         folderA({file("/r/a/f1", 10), folder("/r/a/sub", {}), gatheredInA()}, 5)},
        {"elsewhere", fullA(), {"/r/b", "/r/ab"}, fullA()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(moveditems::withoutPaths(c.focus, c.moved), c.expected) << c.name;
    }
}

TEST(MovedItems, VeryDeepTreesAreRebuiltWithoutRecursion) {
    // Every folder shares one path, which keeps the fixture's text linear in the depth; the spine
    // still runs through all of them, since each one's path leads to the moved leaf.
    constexpr std::size_t levels = 100'000;
    TreeNode node = folder("/deep", {file("/deep/leaf", 1), file("/deep/keep", 2)});
    for (std::size_t level = 0; level < levels; ++level) {
        node = folder("/deep", {std::move(node)});
    }
    const ScanResult input = withCounts(resultOf("d", node), 2, levels + 1);

    const ScanResult out = moveditems::withoutPaths(input, {"/deep/leaf"});
    EXPECT_EQ(out.totalSize, 2U);
    EXPECT_EQ(out.totalFiles, 1U);
    EXPECT_EQ(out.totalDirs, levels + 1);
    const TreeNode* bottom = &out.root;
    for (std::size_t level = 0; level < levels; ++level) {
        ASSERT_EQ(bottom->size, 2U) << level;
        ASSERT_EQ(bottom->allocated, 4096U) << level;
        ASSERT_EQ(bottom->childSpan().size(), 1U) << level;
        bottom = &bottom->childSpan()[0];
    }
    ASSERT_EQ(bottom->childSpan().size(), 1U);
    EXPECT_EQ(bottom->childSpan()[0].path, "/deep/keep");
    EXPECT_EQ(bottom->childCount, 1);

    const std::optional<TreeNode> focused = moveditems::withoutPaths(input.root, {"/deep/leaf"});
    ASSERT_TRUE(focused.has_value());
    EXPECT_EQ(*focused, out.root);
}

TEST(MovedItems, ComparisonLosesTheListedEntriesAtOrBelowAMovedPath) {
    const auto delta = [](const std::string& path) {
        return SnapshotNodeDelta{std::string{paths::lastComponent(path)}, path, NodeKind::dir, 1, 5, 4};
    };
    SnapshotComparison input;
    input.previousScanId = "p";
    input.currentScanId = "c";
    input.targetPath = "/r";
    input.totalSizeDelta = 40;
    input.totalFilesDelta = 3;
    input.folderGrowth = {delta("/r/a"), delta("/r/ab"), delta("/r/a/sub")};
    input.newLargeFiles = {fileEntry("/r/a/f1", 10), fileEntry("/r/b", 9)};
    input.deletedLargeFiles = {fileEntry("/r/c", 8), fileEntry("/r/a/old", 7)};

    SnapshotComparison expected = input;
    expected.folderGrowth = {delta("/r/ab")};
    expected.newLargeFiles = {fileEntry("/r/b", 9)};
    expected.deletedLargeFiles = {fileEntry("/r/c", 8)};
    EXPECT_EQ(moveditems::withoutPaths(input, {"/r/a"}), expected);
    EXPECT_EQ(moveditems::withoutPaths(input, {"/r/zzz"}), input);
}

} // namespace
} // namespace sorvane
