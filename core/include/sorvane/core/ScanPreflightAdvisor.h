#pragma once
// Decides, from a volume and its most recent saved scan, whether to warn before a rescan.

#include <sorvane/core/MountedVolume.h>
#include <sorvane/core/RecentScan.h>
#include <sorvane/core/ScanPreflightAdvice.h>

#include <cstdint>
#include <optional>

namespace sorvane {

struct ScanPreflightAdvisor {
    std::uint64_t slowScanDurationMs = 0; // a saved scan this long or longer was heavy
    std::uint64_t largeScanFileCount = 0; // a saved scan of this many files or more was heavy

    // Advice when the volume is a local FAT or exFAT volume other than "/", or the saved scan was
    // heavy; absent otherwise. The caller chooses the saved scan that matches the volume.
    [[nodiscard]] std::optional<ScanPreflightAdvice>
    advice(const MountedVolume& volume, const std::optional<RecentScan>& recentScan) const;

    friend bool operator==(const ScanPreflightAdvisor&, const ScanPreflightAdvisor&) = default;
};

} // namespace sorvane
