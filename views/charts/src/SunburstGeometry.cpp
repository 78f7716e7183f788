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
    if (!(ring < 64)) {
        return nullptr;
    }
    const auto depth = static_cast<std::int64_t>(ring) + 2;
    double angle = std::atan2(dy, dx);
    if (angle < -std::numbers::pi / 2) {
        angle += 2 * std::numbers::pi;
    }
    for (const SunburstSegment& segment : segments) {
        if (segment.depth == depth && segment.startAngle <= angle && angle <= segment.endAngle) {
            return &segment.node;
        }
    }
    return nullptr;
}

namespace SunburstDrawing {

double qtDegrees(double radians) {
    return -radians * 180 / std::numbers::pi;
}

QPainterPath annularSectorPath(QPointF centre, double innerRadius, double outerRadius, double startAngle,
                               double endAngle) {
    const auto square = [&centre](double radius) {
        return QRectF{centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius};
    };
    const double sweep = qtDegrees(endAngle) - qtDegrees(startAngle); // negative: clockwise on screen
    QPainterPath path;
    path.arcMoveTo(square(outerRadius), qtDegrees(startAngle));
    path.arcTo(square(outerRadius), qtDegrees(startAngle), sweep);
    path.arcTo(square(innerRadius), qtDegrees(endAngle), -sweep);
    path.closeSubpath();
    return path;
}

double fillOpacity(std::int64_t depth) {
    return std::max(1 - 0.08 * static_cast<double>(depth - 2), 0.52);
}

} // namespace SunburstDrawing
} // namespace sorvane
