#pragma once
// One tile of a treemap: the child it stands for and where it is drawn.

#include <sorvane/core/ChartRect.h>
#include <sorvane/core/TreeNode.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace sorvane {

struct TreemapTile {
    TreeNode node;
    ChartRect rect;
    std::int64_t depth = 1;

    // The node's path, ":", the decimal depth ("/home/a/Videos:1").
    [[nodiscard]] std::string id() const;

    friend bool operator==(const TreemapTile&, const TreemapTile&) = default;
};

} // namespace sorvane

template <> struct std::hash<sorvane::TreemapTile> {
    std::size_t operator()(const sorvane::TreemapTile& tile) const;
};
