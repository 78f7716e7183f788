#pragma once
// What changed between two scans of one target: the four totals, the folders that grew and the large
// files that appeared or disappeared.

#include <sorvane/core/FileEntry.h>
#include <sorvane/core/SnapshotNodeDelta.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sorvane {

struct SnapshotComparison {
    std::string previousScanId;
    std::string currentScanId;
    std::string targetPath; // the current result's
    std::uint64_t previousScannedAt = 0;
    std::uint64_t currentScannedAt = 0;
    // Current minus previous, each clamped to ±(2^63 − 1).
    std::int64_t totalSizeDelta = 0;
    std::int64_t totalAllocatedDelta = 0;
    std::int64_t totalFilesDelta = 0;
    std::int64_t totalDirsDelta = 0;
    std::vector<SnapshotNodeDelta> folderGrowth; // largest unexplained growth first
    std::vector<FileEntry> newLargeFiles;        // largest first
    std::vector<FileEntry> deletedLargeFiles;    // largest first

    // Field-wise; text by canonical equivalence.
    friend bool operator==(const SnapshotComparison& a, const SnapshotComparison& b);
};

} // namespace sorvane

template <> struct std::hash<sorvane::SnapshotComparison> {
    std::size_t operator()(const sorvane::SnapshotComparison& comparison) const;
};
