#pragma once
// The context menu both charts offer for a node: show it in the file manager, open it, focus on it.

#include <sorvane/core/TreeNode.h>

#include <functional>
#include <vector>

class QMenu;
class QWidget;

namespace sorvane::ChartMenu {

enum class Entry {
    showInFileManager,
    openFolder,
    openFile,
    focusHere, // after a divider; only for a node other than the chart's root
};

// The entries for `node` in a chart of `root`, in menu order.
[[nodiscard]] std::vector<Entry> entries(const TreeNode& node, const TreeNode& root);

// A menu of those entries acting on a copy of `node`, taken now, so that a pointer that moves on while
// the menu is open changes nothing. "Focus Here" calls `onSelect`. Owned by `parent`.
[[nodiscard]] QMenu* make(const TreeNode& node, const TreeNode& root,
                          std::function<void(const TreeNode&)> onSelect, QWidget* parent);

} // namespace sorvane::ChartMenu
