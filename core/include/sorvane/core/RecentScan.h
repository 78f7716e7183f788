#pragma once
// One entry of the saved-scan index: enough of a saved result to list it and to open its snapshot.

#include <sorvane/core/ScanResult.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace sorvane {

struct RecentScan {
    std::string id;         // the saved result's scanId; the entry's identity
    std::string targetPath; // exactly as the result holds it, not normalised
    std::string rootName;
    std::uint64_t totalSize = 0;
    std::uint64_t totalFiles = 0;
    std::uint64_t totalDirs = 0;
    std::uint64_t scannedAt = 0; // ms since 1970
    std::uint64_t durationMs = 0;

    // The entry of a result: its identifier, target, root name, totals and times.
    [[nodiscard]] static RecentScan from(const ScanResult& result);

    // Field-wise; text by canonical equivalence.
    friend bool operator==(const RecentScan& a, const RecentScan& b);
};

} // namespace sorvane

template <> struct std::hash<sorvane::RecentScan> {
    std::size_t operator()(const sorvane::RecentScan& scan) const;
};
