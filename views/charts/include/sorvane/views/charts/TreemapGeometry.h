#pragma once
// The treemap's drawing and hit-test geometry, derived from the layout's tiles. A tile's negative
// width or height counts as 0 everywhere here, so drawing and hit tests always agree.

#include <sorvane/core/ChartRect.h>
#include <sorvane/core/TreemapTile.h>

#include <QPointF>
#include <QRectF>
#include <span>

namespace sorvane::TreemapGeometry {

// The tile's rect as drawn and hit-tested.
[[nodiscard]] QRectF tileRect(const ChartRect& rect);

// The tile under `point`: of those whose rect holds it (left and top edges in, right and bottom out),
// the deepest, then the smallest, then the first. Null when none does.
[[nodiscard]] const TreemapTile* tileAt(QPointF point, std::span<const TreemapTile> tiles);

// The box a labelled tile's label sits in: 12 inside its left edge, 10 above its bottom, at most 46 high.
[[nodiscard]] QRectF labelBox(const ChartRect& rect);

// Deeper tiles fade, down to 0.45; the first level is opaque.
[[nodiscard]] double fillOpacity(std::int64_t depth);

} // namespace sorvane::TreemapGeometry
