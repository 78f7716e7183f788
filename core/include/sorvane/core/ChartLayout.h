#pragma once
// Lays out one level of a scanned tree as treemap tiles and a subtree as sunburst ring segments. Pure
// functions of their arguments, callable from any thread; the charts call them while drawing.

#include <sorvane/core/ChartRect.h>
#include <sorvane/core/SunburstSegment.h>
#include <sorvane/core/TreeNode.h>
#include <sorvane/core/TreemapTile.h>

#include <cstdint>
#include <vector>

namespace sorvane::ChartLayout {

// Tiles for the root's children (not the root), largest first, each level's largest at the top left.
// Complete empty children get no tile; an incomplete folder always gets at least a sliver.
[[nodiscard]] std::vector<TreemapTile> treemapTiles(const TreeNode& root, const ChartRect& rect);

// Whether the tile has room for its name label.
[[nodiscard]] bool shouldShowTreemapLabel(const TreemapTile& tile);

// The root's full-turn segment from 12 o'clock (y pointing down), then its descendants' down to
// ring `maxDepth`, each parent before its children. Slices of 0.006 rad or less are left out with
// their subtrees.
[[nodiscard]] std::vector<SunburstSegment> sunburstSegments(const TreeNode& root, std::int64_t maxDepth);

} // namespace sorvane::ChartLayout
