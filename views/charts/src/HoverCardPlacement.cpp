#include <sorvane/views/charts/HoverCardPlacement.h>

#include <algorithm>

namespace sorvane::HoverCardPlacement {
namespace {

constexpr double halfWidth = 130;
constexpr double halfHeight = 66;
constexpr double pointerOffset = 14;
constexpr double edgeMargin = 8;

// Not std::clamp: the upper bound must win when the bounds cross.
double place(double pointer, double halfSize, double extent) {
    return std::min(std::max(pointer + halfSize + pointerOffset, halfSize + edgeMargin),
                    extent - halfSize - edgeMargin);
}

} // namespace

QPointF centre(QPointF pointer, QSizeF chart) {
    return {place(pointer.x(), halfWidth, chart.width()), place(pointer.y(), halfHeight, chart.height())};
}

} // namespace sorvane::HoverCardPlacement
