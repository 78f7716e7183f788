/*
 * Holds the sunburst's measures: forSize derives the radii from the widget, innerEdge places a
 * ring, and nodeAt reverses that, turning a point into a ring and an angle to find its segment.
 * Depth 1 is the centre and depth 2 the first ring. The drawing helpers build a sector's path and
 * fade deeper rings.
 */
#include <sorvane/views/charts/SunburstGeometry.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorvane {

SunburstGeometry SunburstGeometry::forSize(QSizeF size) {
    const double side = std::min(size.width(), size.height());
    SunburstGeometry geometry;
    geometry.centre = {size.width() / 2, size.height() / 2};
    geometry.centreRadius = std::max(0.1 * side, 58.0);
    geometry.outerRadius = 0.47 * side;
    // A quarter of the room outside the centre for each ring: 800 by 600 gives radii 60 and 282
    // and rings of 55.5. The 24 keeps rings at least 6 wide in a tiny widget, so nodeAt never
    // divides by zero.
    geometry.ringWidth =
        (std::max(geometry.outerRadius, geometry.centreRadius + 24) - geometry.centreRadius) * 0.25;
    return geometry;
}

double SunburstGeometry::innerEdge(std::int64_t depth) const {
    return centreRadius + ringWidth * static_cast<double>(depth - 2);
}

const TreeNode* SunburstGeometry::nodeAt(QPointF point, std::span<const SunburstSegment> segments,
                                         const TreeNode& root) const {
    const double dx = point.x() - centre.x();
    const double dy = point.y() - centre.y();
    const double distance = std::hypot(dx, dy);
    if (distance <= centreRadius) {
        return &root;
    }
    // Far beyond the rings the ring number would not fit an integer; nothing lies there anyway.
    const double ring = std::trunc((distance - centreRadius) / ringWidth);
    // Written as a negation so that a NaN is turned away too.
    if (!(ring < 64)) {
        return nullptr;
    }
    const auto depth = static_cast<std::int64_t>(ring) + 2;
    double angle = std::atan2(dy, dx);
    // Angles run from the top, -π/2, once round to 3π/2, while atan2 jumps at the left: -3π/4
    // becomes 5π/4.
    if (angle < -std::numbers::pi / 2) {
        angle += 2 * std::numbers::pi;
    }
    for (const SunburstSegment& segment : segments) {
        // Both ends count, so on a shared edge the earlier segment wins.
        if (segment.depth == depth && segment.startAngle <= angle && angle <= segment.endAngle) {
            return &segment.node;
        }
    }
    return nullptr;
}

namespace SunburstDrawing {

QPainterPath annularSectorPath(QPointF centre, double innerRadius, double outerRadius, double startAngle,
                               double endAngle) {
    // The arcs as chords no more than a quarter pixel off the circle: lines fill and stroke several
    // times faster than Qt's curves, and thousands of sectors make a frame.
    const auto arc = [&](QPainterPath& path, double radius, double from, double to) {
        // A chord over this angle strays 0.25 from the circle at its middle: radius 100 gives
        // about 0.141, so a quarter circle takes 12 chords. The inner max avoids dividing by a
        // zero radius.
        const double step = 2 * std::acos(std::max(1 - 0.25 / std::max(radius, 0.25), -1.0));
        const int chords = std::clamp(static_cast<int>(std::ceil(std::abs(to - from) / step)), 1, 720);
        for (int index = 0; index <= chords; ++index) {
            const double angle = from + (to - from) * index / chords;
            const QPointF point{centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle)};
            if (path.elementCount() == 0) {
                path.moveTo(point);
            } else {
                path.lineTo(point);
            }
        }
    };
    QPainterPath path;
    arc(path, outerRadius, startAngle, endAngle);
    // Run backwards, so the path goes on from the outer arc's end and closes without crossing
    // itself.
    arc(path, innerRadius, endAngle, startAngle);
    path.closeSubpath();
    return path;
}

double fillOpacity(std::int64_t depth) {
    // Depth 2 gives 1, depth 5 gives 0.76, and from depth 8 on it stays at 0.52.
    return std::max(1 - 0.08 * static_cast<double>(depth - 2), 0.52);
}

} // namespace SunburstDrawing
} // namespace sorvane
