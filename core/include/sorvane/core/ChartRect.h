#pragma once
// A rectangle in a chart's own drawing units.

#include <algorithm>
#include <cstddef>
#include <functional>

namespace sorvane {

struct ChartRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    [[nodiscard]] double maxX() const noexcept { return x + width; }
    [[nodiscard]] double maxY() const noexcept { return y + height; }
    // Zero for a rectangle of negative width or height.
    [[nodiscard]] double area() const noexcept { return std::max(width, 0.0) * std::max(height, 0.0); }

    friend bool operator==(const ChartRect&, const ChartRect&) = default;
};

} // namespace sorvane

template <> struct std::hash<sorvane::ChartRect> {
    std::size_t operator()(const sorvane::ChartRect& rect) const;
};
