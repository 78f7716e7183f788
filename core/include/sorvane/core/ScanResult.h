#pragma once
// One whole scan of one target, final or partial. Copying is O(1) in the size of the tree.

#include <sorvane/core/FileEntry.h>
#include <sorvane/core/ScanTimings.h>
#include <sorvane/core/TreeNode.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvane {

struct ScanResult {
    std::string scanId;
    std::string targetPath;
    TreeNode root;
    std::uint64_t totalSize = 0;
    std::uint64_t totalAllocated = 0;
    std::uint64_t totalFiles = 0;
    std::uint64_t totalDirs = 0;
    std::vector<FileEntry> largestFiles;
    std::uint64_t errors = 0;
    bool cancelled = false;
    std::uint64_t durationMs = 0;
    std::uint64_t scannedAt = 0;
    std::optional<ScanTimings> timings;
    std::optional<std::vector<std::string>> skippedCloudPaths;

    friend bool operator==(const ScanResult& a, const ScanResult& b);
};

} // namespace sorvane

template <> struct std::hash<sorvane::ScanResult> {
    std::size_t operator()(const sorvane::ScanResult& result) const;
};
