#pragma once
// A scan result seen through a filter: the tree pruned to what passes and the folders leading to it,
// the largest files that pass, and totals recounted over the pruned tree.

#include <sorvane/core/FileEntry.h>
#include <sorvane/core/TreeNode.h>

#include <cstdint>
#include <vector>

namespace sorvane {

struct FilteredScanResult {
    TreeNode root;
    std::vector<FileEntry> largestFiles;
    std::uint64_t totalSize = 0;
    std::uint64_t totalFiles = 0;
    std::uint64_t totalDirs = 0;
    std::int64_t matchCount = 0; // shown by the filter bar as "N matches"
    bool isFiltered = false;     // whether the filter was active
};

} // namespace sorvane
