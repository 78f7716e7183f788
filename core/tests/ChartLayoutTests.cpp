#include "TestNodes.h"
#include <sorvane/core/ChartLayout.h>

#include <gtest/gtest.h>

#include <numbers>

namespace sorvane {
namespace {

using testing::fileNode;
using testing::folderNode;

TreeNode incompleteFolder(const std::string& path, std::uint64_t size) {
    TreeNode node = folderNode(path, {});
    node.size = size;
    node.isComplete = false;
    return node;
}

void expectRect(const ChartRect& actual, const ChartRect& expected) {
    EXPECT_DOUBLE_EQ(actual.x, expected.x);
    EXPECT_DOUBLE_EQ(actual.y, expected.y);
    EXPECT_DOUBLE_EQ(actual.width, expected.width);
    EXPECT_DOUBLE_EQ(actual.height, expected.height);
}

TEST(ChartRect, DerivedValues) {
    const ChartRect rect{1, 2, 3, 4};
    EXPECT_EQ(rect.maxX(), 4);
    EXPECT_EQ(rect.maxY(), 6);
    EXPECT_EQ(rect.area(), 12);
    EXPECT_EQ((ChartRect{0, 0, -3, 4}.area()), 0);
}

TEST(Treemap, NothingToDrawGivesNoTiles) {
    const ChartRect rect{0, 0, 100, 100};
    EXPECT_TRUE(ChartLayout::treemapTiles(fileNode("/a"), rect).empty());
    EXPECT_TRUE(ChartLayout::treemapTiles(folderNode("/a", {fileNode("/a/x", 0), fileNode("/a/y", 0)}), rect)
                    .empty());
    const TreeNode root = folderNode("/a", {fileNode("/a/x", 5)});
    EXPECT_TRUE(ChartLayout::treemapTiles(root, ChartRect{0, 0, 1, 100}).empty());
    EXPECT_TRUE(ChartLayout::treemapTiles(root, ChartRect{0, 0, 100, 0.5}).empty());
}

TEST(Treemap, ASingleChildFillsTheRectangle) {
    const auto tiles = ChartLayout::treemapTiles(folderNode("/Users/a", {fileNode("/Users/a/Movies", 5)}),
                                                 ChartRect{3, 4, 50, 60});
    ASSERT_EQ(tiles.size(), 1U);
    EXPECT_EQ(tiles[0].rect, (ChartRect{3, 4, 50, 60}));
    EXPECT_EQ(tiles[0].depth, 1);
    EXPECT_EQ(tiles[0].id(), "/Users/a/Movies:1");
}

TEST(Treemap, HalvesByWeightAlongTheLongerSide) {
    const TreeNode root = folderNode(
        "/r", {fileNode("/r/d", 10), fileNode("/r/b", 30), fileNode("/r/a", 40), fileNode("/r/c", 20)});
    const auto tiles = ChartLayout::treemapTiles(root, ChartRect{0, 0, 100, 50});
    ASSERT_EQ(tiles.size(), 4U);
    EXPECT_EQ(tiles[0].node.size, 40U);
    expectRect(tiles[0].rect, {0, 0, 40, 50});
    EXPECT_EQ(tiles[1].node.size, 30U);
    expectRect(tiles[1].rect, {40, 0, 30, 50});
    EXPECT_EQ(tiles[2].node.size, 20U);
    expectRect(tiles[2].rect, {70, 0, 30, 50.0 * 2 / 3});
    EXPECT_EQ(tiles[3].node.size, 10U);
    expectRect(tiles[3].rect, {70, 50.0 * 2 / 3, 30, 50.0 / 3});
}

TEST(Treemap, EqualSizesAreOrderedByName) {
    // Plain byte order, including names that share their first sixteen bytes or begin one another.
    const std::vector<std::string> expected{
        "B", "a", "ab", "b", "photo_2024_0101_0001.jpg", "photo_2024_0101_0002.jpg"};
    std::vector<TreeNode> children;
    for (const char* name : {"photo_2024_0101_0002.jpg", "b", "ab", "a", "photo_2024_0101_0001.jpg", "B"}) {
        children.push_back(fileNode("/r/" + std::string{name}, 5));
    }
    children.push_back(fileNode("/r/big", 50));
    const auto tiles =
        ChartLayout::treemapTiles(folderNode("/r", std::move(children)), ChartRect{0, 0, 90, 30});
    ASSERT_EQ(tiles.size(), 7U);
    EXPECT_EQ(tiles[0].node.name, "big");
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(tiles[index + 1].node.name, expected[index]);
    }
}

TEST(Treemap, AnIncompleteFolderGetsASliver) {
    const TreeNode root = folderNode("/r", {fileNode("/r/done", 5000), incompleteFolder("/r/loading", 0)});
    const auto tiles = ChartLayout::treemapTiles(root, ChartRect{0, 0, 5050, 10});
    ASSERT_EQ(tiles.size(), 2U);
    EXPECT_EQ(tiles[1].node.name, "loading");
    expectRect(tiles[1].rect, {5000, 0, 50, 10});
}

TEST(Treemap, ManySkewedChildrenEachGetOneTileInOrder) {
    std::vector<TreeNode> children;
    for (int i = 0; i < 60; ++i) {
        children.push_back(fileNode("/r/f" + std::to_string(i), std::uint64_t{1} << i));
    }
    const auto tiles =
        ChartLayout::treemapTiles(folderNode("/r", std::move(children)), ChartRect{0, 0, 400, 300});
    ASSERT_EQ(tiles.size(), 60U);
    for (std::size_t i = 1; i < tiles.size(); ++i) {
        EXPECT_GT(tiles[i - 1].node.size, tiles[i].node.size);
    }
}

TEST(Treemap, LabelNeedsRoomForTheName) {
    const auto tile = [](double width, double height, std::string name) {
        TreemapTile made{fileNode("/x/" + name), ChartRect{0, 0, width, height}, 1};
        return made;
    };
    EXPECT_TRUE(ChartLayout::shouldShowTreemapLabel(tile(120, 75, "a")));
    EXPECT_FALSE(ChartLayout::shouldShowTreemapLabel(tile(120, 74, "a")));
    EXPECT_FALSE(ChartLayout::shouldShowTreemapLabel(tile(119, 200, "a")));
    EXPECT_TRUE(ChartLayout::shouldShowTreemapLabel(tile(120, 75, "abcdefghijklm")));
    EXPECT_FALSE(ChartLayout::shouldShowTreemapLabel(tile(120, 75, "abcdefghijklmn")));
    // Characters are user-perceived: 13 accented letters written with combining marks still fit.
    std::string accented;
    for (int i = 0; i < 13; ++i) {
        accented += "e\u0301";
    }
    EXPECT_TRUE(ChartLayout::shouldShowTreemapLabel(tile(120, 75, accented)));
}

TEST(Sunburst, DepthLimit) {
    const TreeNode root =
        folderNode("/r", {folderNode("/r/a", {fileNode("/r/a/x", 3)}), fileNode("/r/b", 1)});
    EXPECT_TRUE(ChartLayout::sunburstSegments(root, 0).empty());
    const auto rootOnly = ChartLayout::sunburstSegments(root, 1);
    ASSERT_EQ(rootOnly.size(), 1U);
    EXPECT_EQ(rootOnly[0].startAngle, -std::numbers::pi / 2);
    EXPECT_EQ(rootOnly[0].endAngle, 3 * std::numbers::pi / 2);
    EXPECT_EQ(rootOnly[0].id(), "/r:1:-1.5707963267948966");
    // An empty root still gets its ring.
    EXPECT_EQ(ChartLayout::sunburstSegments(folderNode("/e", {}), 5).size(), 1U);
}

TEST(Sunburst, ParentsComeBeforeChildrenLargestFirst) {
    const TreeNode root = folderNode(
        "/r", {fileNode("/r/small", 1), folderNode("/r/a", {fileNode("/r/a/x", 2)}), fileNode("/r/same", 1)});
    const auto segments = ChartLayout::sunburstSegments(root, 5);
    std::vector<std::string> order;
    for (const SunburstSegment& segment : segments) {
        order.push_back(segment.node.path + "@" + std::to_string(segment.depth));
    }
    // Equal sizes keep their input order.
    EXPECT_EQ(order, (std::vector<std::string>{"/r@1", "/r/a@2", "/r/a/x@3", "/r/small@2", "/r/same@2"}));
    EXPECT_DOUBLE_EQ(segments[1].endAngle - segments[1].startAngle, std::numbers::pi);
    EXPECT_EQ(segments[3].startAngle, segments[1].endAngle);
}

TEST(Sunburst, ThinSlicesAreLeftOutAndLeaveTheirGap) {
    const TreeNode root = folderNode(
        "/r", {fileNode("/r/big", 999'999), fileNode("/r/tiny", 1), incompleteFolder("/r/loading", 0)});
    const auto segments = ChartLayout::sunburstSegments(root, 5);
    ASSERT_EQ(segments.size(), 3U);
    EXPECT_EQ(segments[1].node.name, "big");
    EXPECT_EQ(segments[2].node.name, "loading");
    const double tinySpan = 2 * std::numbers::pi * (1.0 / (999'999 + 1 + 9'999));
    EXPECT_NEAR(segments[2].startAngle - segments[1].endAngle, tinySpan, 1e-12);

    const auto two = ChartLayout::sunburstSegments(
        folderNode("/r", {fileNode("/r/big", 999'999), fileNode("/r/tiny", 1)}), 5);
    ASSERT_EQ(two.size(), 2U);
    EXPECT_NEAR(two[1].endAngle - two[1].startAngle, 2 * std::numbers::pi, 1e-5);
}

TEST(Sunburst, WalksVeryDeepTreesWithoutRecursion) {
    TreeNode node = fileNode("/deep/leaf", 1);
    for (int level = 0; level < 20000; ++level) {
        node = folderNode("/deep", {std::move(node)});
    }
    EXPECT_EQ(ChartLayout::sunburstSegments(node, 30000).size(), 20001U);
}

} // namespace
} // namespace sorvane
