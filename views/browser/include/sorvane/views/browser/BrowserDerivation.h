#pragma once
// What the results browser draws from, worked out once per (result, filter, focus): the filtered
// result, the focus resolved in it and the chain of folders down to the focus. The pointers point
// into `filtered`, which the derivation keeps alive.

#include <sorvane/core/FileEntry.h>
#include <sorvane/core/FilteredScanResult.h>
#include <sorvane/core/TreeNode.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sorvane {

struct BrowserDerivation {
    std::shared_ptr<const FilteredScanResult> filtered;
    const TreeNode* focus = nullptr;     // always a node of `filtered->root`
    std::vector<const TreeNode*> crumbs; // root first, the focus last; never empty

    // The most rows the largest-files list shows.
    static constexpr std::size_t largestFilesShown = 200;
    // The first `largestFilesShown` of the filtered largest files, in their order.
    [[nodiscard]] std::span<const FileEntry> largestFiles() const;
};

namespace BrowserTree {

// The first node, in pre-order (the node, then each child's subtree in order), whose path is `path`.
// Only subtrees whose path leads to `path` are entered, then the rest, so a lookup on a tree whose
// paths nest is proportional to its depth, not its size.
[[nodiscard]] const TreeNode* findNode(const std::string& path, const TreeNode& in);
// The chain from `in` down to that node, both ends included; empty when it is not there.
[[nodiscard]] std::vector<const TreeNode*> findPath(const std::string& path, const TreeNode& in);

} // namespace BrowserTree

// The focus is the node at `focusedPath` in the filtered tree, else its root; the crumbs lead to it.
[[nodiscard]] BrowserDerivation derive(std::shared_ptr<const FilteredScanResult> filtered,
                                       const std::optional<std::string>& focusedPath);

} // namespace sorvane
