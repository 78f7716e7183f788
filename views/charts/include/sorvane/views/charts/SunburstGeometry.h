#pragma once
// The sunburst's rings for a chart size, its hit test and its sector outlines. The layout's angles are
// in radians, 0 to the right and growing clockwise on screen (y points down), -pi/2 straight up: the
// screen's own convention, so points are cos and sin of them, never Qt's counter-clockwise degrees.

#include <sorvane/core/SunburstSegment.h>

#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <cstdint>
#include <span>

namespace sorvane {

struct SunburstGeometry {
    QPointF centre;
    double centreRadius = 0;
    double outerRadius = 0;
    double ringWidth = 0; // four rings from the centre disc out, each at least 6 wide

    [[nodiscard]] static SunburstGeometry forSize(QSizeF size);

    // Rings are numbered as the layout's depths: 2 is the first ring around the centre disc.
    [[nodiscard]] double innerEdge(std::int64_t depth) const;
    [[nodiscard]] double outerEdge(std::int64_t depth) const { return innerEdge(depth) + ringWidth; }

    // The node under `point`: the first segment of the point's ring whose span holds its angle (both
    // ends in), `root` on the centre disc (its edge included), null in gaps and beyond the rings.
    [[nodiscard]] const TreeNode* nodeAt(QPointF point, std::span<const SunburstSegment> segments,
                                         const TreeNode& root) const;
};

namespace SunburstDrawing {

// The closed outline of a ring sector: the outer arc from start to end clockwise, then the inner arc
// back.
[[nodiscard]] QPainterPath annularSectorPath(QPointF centre, double innerRadius, double outerRadius,
                                             double startAngle, double endAngle);

// Rings fade outwards: 1, 0.92, 0.84, 0.76 for depths 2 to 5, never below 0.52.
[[nodiscard]] double fillOpacity(std::int64_t depth);

} // namespace SunburstDrawing
} // namespace sorvane
