/*
 * Puts a finished tree, the walk's counters and the caller's stamp together into one result, for
 * partial and final trees alike.
 */
#include <sorvane/scanner/TreeBuilders.h>

#include <sorvane/core/Paths.h>

namespace sorvane::scanner {

ScanResult assembleResult(const ParallelWalk& walk, TreeNode root, std::vector<FileEntry> largestFiles,
                          const ResultStamp& stamp) {
    const WalkCounters counters = walk.counters();
    ScanResult result;
    result.scanId = walk.settings().scanId;
    result.targetPath = paths::escapedPath(walk.settings().targetPath);
    // The totals are copied from the root node, not from the counters, so they match the tree;
    // this must happen before the root is moved.
    result.totalSize = root.size;
    result.totalAllocated = root.allocated;
    result.root = std::move(root);
    result.totalFiles = counters.files;
    result.totalDirs = counters.folders;
    result.largestFiles = std::move(largestFiles);
    result.errors = counters.errors;
    result.cancelled = false;
    result.durationMs = stamp.durationMs;
    result.scannedAt = stamp.scannedAt;
    result.timings = stamp.timings;
    return result;
}

} // namespace sorvane::scanner
