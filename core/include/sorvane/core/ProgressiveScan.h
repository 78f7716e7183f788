#pragma once
// Tree operations for loading a scan progressively: folders left unloaded below an initial depth are
// scanned on their own later and grafted into the first result. Pure functions over values; paths
// are compared as exact text, never normalised.

#include <sorvane/core/ScanResult.h>
#include <sorvane/core/TreeNode.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

namespace sorvane::ProgressiveScan {

// True exactly for a folder whose walk a later, deeper scan can continue.
[[nodiscard]] bool needsLoading(const TreeNode& node) noexcept;

// The path of the next folder to load: breadth first, the first resumable folder not excluded whose
// path is prioritized, else the first resumable folder not excluded; absent when there is none.
[[nodiscard]] std::optional<std::string> nextUnloadedPath(const TreeNode& root,
                                                          std::span<const std::string> prioritizing,
                                                          const std::unordered_set<std::string>& excluding);

// The first node with exactly this path, depth first, parent before children.
[[nodiscard]] std::optional<TreeNode> findNode(std::string_view path, const TreeNode& root);

// The tree with every node at `path` replaced by `replacement` and the ancestors of each replaced node
// recomputed from their new children (sizes summed, complete when all children are, no longer
// resumable). Unchanged branches are shared with `root`; a tree without the path comes back as it was.
[[nodiscard]] TreeNode replacingSubtree(const TreeNode& root, std::string_view path,
                                        const TreeNode& replacement);

// `base` with the sub-scan of the folder at `path` grafted in: counts added, largest files and skipped
// cloud paths merged, totals taken from the new root.
[[nodiscard]] ScanResult merging(const ScanResult& base, const ScanResult& subtree, std::string_view path);

// `result` with its duration replaced, everything else unchanged.
[[nodiscard]] ScanResult settingDuration(ScanResult result, std::uint64_t durationMs);

} // namespace sorvane::ProgressiveScan
