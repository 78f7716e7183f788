#include "ChartTrees.h"

#include <sorvane/views/charts/ChartMenu.h>
#include <sorvane/views/charts/HoverCardPlacement.h>
#include <sorvane/views/charts/SunburstGeometry.h>
#include <sorvane/views/charts/TreemapGeometry.h>

#include <gtest/gtest.h>
#include <cmath>
#include <numbers>

namespace sorvane::charttests {
namespace {

constexpr double pi = std::numbers::pi;

TEST(HoverCardPlacementTests, StaysBesideThePointerAndInsideTheChart) {
    struct Case {
        QSizeF chart;
        QPointF pointer;
        QPointF centre;
    };
    const Case cases[] = {
        {{600, 400}, {0, 0}, {144, 80}},      // top-left corner: the lower bounds
        {{600, 400}, {100, 100}, {244, 180}}, // free: 14 right of and below the pointer
        {{600, 400}, {590, 390}, {462, 326}}, // bottom-right corner: the upper bounds
        {{600, 400}, {600, 0}, {462, 80}},    // top-right corner
        {{200, 100}, {0, 0}, {62, 26}},       // too small for both margins: the far edges win
        {{0, 0}, {0, 0}, {-138, -74}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HoverCardPlacement::centre(c.pointer, c.chart), c.centre)
            << c.chart.width() << "x" << c.chart.height() << " at " << c.pointer.x() << "," << c.pointer.y();
    }
}

TEST(TreemapGeometryTests, HitTestPrefersTheDeepestThenTheSmallestThenTheFirst) {
    const std::vector<TreemapTile> tiles{
        {file("/r", "a", 1), {0, 0, 50, 50}, 1},      // 0: top left
        {file("/r", "b", 1), {50, 0, 50, 50}, 1},     // 1: top right
        {file("/r", "c", 1), {0, 50, 100, 50}, 1},    // 2: bottom, under both
        {file("/r", "deep", 1), {60, 60, 40, 40}, 2}, // 3: inside 2, one level down
        {file("/r", "small", 1), {0, 60, 10, 10}, 1}, // 4: inside 2, same level, smaller
        {file("/r", "twin", 1), {0, 60, 10, 10}, 1},  // 5: as 4, later
        {file("/r", "negative", 1), {200, 0, -20, 50}, 1},
    };
    constexpr int none = -1;
    struct Case {
        QPointF point;
        int expected;
    };
    const Case cases[] = {
        {{0, 0}, 0},                            // the top-left corner is inside
        {{49.99, 49.99}, 0}, {{50, 10}, 1},     // a shared vertical edge: the tile on the right
        {{10, 50}, 2},                          // a shared horizontal edge: the lower tile
        {{50, 50}, 2},       {{100, 10}, none}, // the right edge is outside
        {{10, 100}, none},                      // so is the bottom edge
        {{-0.01, 10}, none}, {{70, 70}, 3},     // deeper wins over larger
        {{5, 65}, 4},                           // smaller wins; of equals the first
        {{190, 10}, none},                      // a negative width counts as 0
        {{200, 10}, none},
    };
    for (const Case& c : cases) {
        const TreemapTile* hit = TreemapGeometry::tileAt(c.point, tiles);
        const int index = hit != nullptr ? static_cast<int>(hit - tiles.data()) : none;
        EXPECT_EQ(index, c.expected) << c.point.x() << "," << c.point.y();
    }
    EXPECT_EQ(TreemapGeometry::tileAt({10, 10}, {}), nullptr);
}

TEST(TreemapGeometryTests, LabelBoxSitsAboveTheBottomLeftCorner) {
    struct Case {
        ChartRect tile;
        QRectF box;
    };
    const Case cases[] = {
        {{0, 0, 300, 200}, {12, 144, 276, 46}},
        {{100, 50, 120, 72}, {112, 66, 96, 46}},
        {{0, 0, 30, 40}, {12, 8, 6, 22}}, // lower than 64: the box shrinks
        {{0, 0, 10, 10}, {12, 0, 0, 0}},
        {{0, 0, -5, -5}, {12, -10, 0, 0}}, // negative sizes count as 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TreemapGeometry::labelBox(c.tile), c.box) << c.tile.width << "x" << c.tile.height;
    }
}

TEST(ChartOpacityTests, DeeperLevelsFadeToAFloor) {
    EXPECT_DOUBLE_EQ(TreemapGeometry::fillOpacity(1), 1);
    EXPECT_DOUBLE_EQ(TreemapGeometry::fillOpacity(2), 0.9);
    EXPECT_DOUBLE_EQ(TreemapGeometry::fillOpacity(20), 0.45);
    const std::pair<std::int64_t, double> rings[] = {{2, 1}, {3, 0.92}, {4, 0.84}, {5, 0.76}, {9, 0.52}};
    for (const auto& [depth, opacity] : rings) {
        EXPECT_NEAR(SunburstDrawing::fillOpacity(depth), opacity, 1e-12) << depth;
    }
}

TEST(SunburstGeometryTests, RingsFollowTheChartSize) {
    struct Case {
        QSizeF size;
        QPointF centre;
        double centreRadius;
        double outerRadius;
        double ringWidth;
    };
    const Case cases[] = {
        {{400, 300}, {200, 150}, 58, 141, 20.75},
        {{200, 200}, {100, 100}, 58, 94, 9},
        {{100, 100}, {50, 50}, 58, 47, 6}, // the rings reach 82, beyond the outer radius
        {{1600, 1000}, {800, 500}, 100, 470, 92.5},
    };
    for (const Case& c : cases) {
        const SunburstGeometry geometry = SunburstGeometry::forSize(c.size);
        EXPECT_EQ(geometry.centre, c.centre);
        EXPECT_DOUBLE_EQ(geometry.centreRadius, c.centreRadius);
        EXPECT_DOUBLE_EQ(geometry.outerRadius, c.outerRadius);
        EXPECT_DOUBLE_EQ(geometry.ringWidth, c.ringWidth);
    }
    const SunburstGeometry geometry = SunburstGeometry::forSize({400, 300});
    EXPECT_DOUBLE_EQ(geometry.innerEdge(2), 58);
    EXPECT_DOUBLE_EQ(geometry.outerEdge(2), 78.75);
    EXPECT_DOUBLE_EQ(geometry.innerEdge(5), 120.25);
    EXPECT_DOUBLE_EQ(geometry.outerEdge(5), 141);
}

TEST(SunburstGeometryTests, HitTestByRadiusAndAngle) {
    const TreeNode root = file("/", "root", 4);
    const TreeNode right = file("/r", "right", 2);
    const TreeNode left = file("/r", "left", 2);
    const TreeNode corner = file("/r/right", "corner", 1);
    // Right half, left half, and the top-right quadrant one ring further out.
    const std::vector<SunburstSegment> segments{
        {root, 1, -pi / 2, 3 * pi / 2},
        {right, 2, -pi / 2, pi / 2},
        {left, 2, pi / 2, 3 * pi / 2},
        {corner, 3, -pi / 2, 0},
    };
    const SunburstGeometry geometry = SunburstGeometry::forSize({400, 300}); // centre 200,150; rings 20.75
    const auto at = [&](double radius, double angle) {
        return QPointF{200 + radius * std::cos(angle), 150 + radius * std::sin(angle)};
    };
    struct Case {
        const char* what;
        QPointF point;
        const TreeNode* expected;
    };
    const Case cases[] = {
        {"centre", {200, 150}, &root},
        {"on the centre circle", {200, 92}, &root},
        {"just outside it, straight up", {200, 91.99}, &segments[1].node},
        {"just left of straight up", at(70, -pi / 2 - 1e-9), &segments[2].node},
        {"straight down, on both spans' ends", at(70, pi / 2), &segments[1].node},
        {"straight left", at(70, pi), &segments[2].node},
        {"on the border of rings 2 and 3", {200, 150 - 78.75}, &segments[3].node},
        {"ring 3, top-right", at(90, -pi / 4), &segments[3].node},
        {"ring 3, bottom-right: a gap", at(90, pi / 4), nullptr},
        {"beyond the outer ring", at(142, 0), nullptr},
        {"far away", {1e300, 1e300}, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(geometry.nodeAt(c.point, segments, root), c.expected) << c.what;
    }
}

TEST(SunburstDrawingTests, SectorsTurnClockwiseOnScreen) {
    // The top-right quarter of a ring from 50 to 100 around the origin, in screen coordinates.
    const QPainterPath quarter = SunburstDrawing::annularSectorPath({0, 0}, 50, 100, -pi / 2, 0);
    struct Case {
        QPointF point;
        bool inside;
    };
    const Case quarterCases[] = {
        {{53, -53}, true},   // up and right, mid-ring
        {{53, 53}, false},   // down and right
        {{-53, -53}, false}, // up and left
        {{10, -10}, false},  // inside the inner radius
        {{80, -80}, false},  // beyond the outer radius
    };
    for (const Case& c : quarterCases) {
        EXPECT_EQ(quarter.contains(c.point), c.inside) << c.point.x() << "," << c.point.y();
    }
    // A full turn is a ring with a hole, whatever side it is looked at from.
    const QPainterPath ring = SunburstDrawing::annularSectorPath({0, 0}, 50, 100, -pi / 2, 3 * pi / 2);
    for (const double angle : {-pi / 4, pi / 4, 3 * pi / 4, 5 * pi / 4}) {
        EXPECT_TRUE(ring.contains(QPointF{75 * std::cos(angle), 75 * std::sin(angle)})) << angle;
    }
    EXPECT_FALSE(ring.contains(QPointF{0, 0}));
}

TEST(ChartMenuTests, EntriesDependOnTheNodesKindAndWhetherItIsTheRoot) {
    const TreeNode root = projects();
    const TreeNode& movies = root.childSpan()[0];
    const TreeNode& zip = root.childSpan()[2];
    using Entry = ChartMenu::Entry;
    struct Case {
        const char* what;
        const TreeNode& node;
        std::vector<Entry> entries;
    };
    const Case cases[] = {
        {"the root folder", root, {Entry::showInFileManager, Entry::openFolder}},
        {"a folder inside", movies, {Entry::showInFileManager, Entry::openFolder, Entry::focusHere}},
        {"a file inside", zip, {Entry::showInFileManager, Entry::openFile, Entry::focusHere}},
        {"a file as the root", zip, {Entry::showInFileManager, Entry::openFile}},
    };
    EXPECT_EQ(ChartMenu::entries(cases[0].node, root), cases[0].entries) << cases[0].what;
    EXPECT_EQ(ChartMenu::entries(cases[1].node, root), cases[1].entries) << cases[1].what;
    EXPECT_EQ(ChartMenu::entries(cases[2].node, root), cases[2].entries) << cases[2].what;
    EXPECT_EQ(ChartMenu::entries(cases[3].node, zip), cases[3].entries) << cases[3].what;
}

} // namespace
} // namespace sorvane::charttests
