/*
 * Works out where treemap tiles and their labels lie, which tile a point hits and how strongly a
 * depth is filled. The functions keep no state, and hit testing and label placement share
 * tileRect, so both treat negative sizes as 0.
 */
#include <sorvane/views/charts/TreemapGeometry.h>

#include <algorithm>

namespace sorvane::TreemapGeometry {

QRectF tileRect(const ChartRect& rect) {
    return {rect.x, rect.y, std::max(rect.width, 0.0), std::max(rect.height, 0.0)};
}

const TreemapTile* tileAt(QPointF point, std::span<const TreemapTile> tiles) {
    const TreemapTile* best = nullptr;
    double bestArea = 0;
    for (const TreemapTile& tile : tiles) {
        // Not QRectF::contains: its right and bottom edges are inside, so a shared edge would belong
        // to the tile on the left or above.
        const QRectF rect = tileRect(tile.rect);
        if (!(rect.left() <= point.x() && point.x() < rect.right() && rect.top() <= point.y() &&
              point.y() < rect.bottom())) {
            continue;
        }
        const double area = tile.rect.area();
        if (best == nullptr || tile.depth > best->depth || (tile.depth == best->depth && area < bestArea)) {
            best = &tile;
            bestArea = area;
        }
    }
    return best;
}

QRectF labelBox(const ChartRect& rect) {
    const QRectF tile = tileRect(rect);
    const double width = std::max(tile.width() - 24, 0.0);
    // A tile 200 high gives 46 and a top at 200 - 10 - 46 = 144. Below 64 the box shrinks, and at
    // 18 its height is 0.
    const double height = std::min(std::max(tile.height() - 18, 0.0), 46.0);
    return {tile.x() + 12, tile.bottom() - 10 - height, width, height};
}

double fillOpacity(std::int64_t depth) {
    if (depth <= 1) {
        return 1;
    }
    // Depth 6 gives 0.5; depth 7 would give 0.4 and stops at 0.45.
    return std::max(1 - 0.1 * static_cast<double>(depth - 1), 0.45);
}

} // namespace sorvane::TreemapGeometry
