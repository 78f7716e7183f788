#pragma once
// Takes the items just moved to the Trash out of the values the screens list, so that no list keeps
// naming a path that is gone until the next scan. Pure functions over values.

#include <sorvane/core/ScanResult.h>
#include <sorvane/core/SnapshotComparison.h>
#include <sorvane/core/TreeNode.h>

#include <optional>
#include <string>
#include <vector>

namespace sorvane::moveditems {

// Paths compare as exact bytes; a path is "at or below" a moved path when it is that path or starts
// with it followed by "/". A moved path inside another moved path counts once, and a moved path the
// tree does not hold changes nothing.

// The result without the nodes whose path is a moved path, each with its whole subtree. A gathered
// node ("Smaller items") carries its folder's path but is never the moved item itself; it goes only
// with its folder or an ancestor. Every ancestor of a removed node loses the removed size and
// allocated size (held at 0), and one of its `childCount` per removed direct child. The totals lose
// what the removed subtrees held, counting a gathered node's `itemCount` entries as files; the
// largest files lose every entry at or below a moved path. Subtrees with nothing removed keep
// sharing storage with `result`; a call that removes nothing returns a copy of `result`.
// When the root itself was moved the root stays, as an empty folder of size 0 with no children, so
// the screens still have a node to show; the totals are then those of that empty folder.
[[nodiscard]] ScanResult withoutPaths(const ScanResult& result, const std::vector<std::string>& movedPaths);

// A focused subtree without its moved descendants, as above; absent when `node` itself is at or below
// a moved path.
[[nodiscard]] std::optional<TreeNode> withoutPaths(const TreeNode& node,
                                                   const std::vector<std::string>& movedPaths);

// The comparison without the folder growth, new large files and deleted large files at or below a
// moved path. The totals' deltas are kept: they compare the two scans as they were taken.
[[nodiscard]] SnapshotComparison withoutPaths(const SnapshotComparison& comparison,
                                              const std::vector<std::string>& movedPaths);

} // namespace sorvane::moveditems
