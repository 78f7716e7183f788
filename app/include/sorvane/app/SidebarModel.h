#pragma once
// What the volume sidebar shows, computed from the store's values without any widget.

#include <optional>
#include <sorvane/core/MountedVolume.h>
#include <sorvane/core/ScanPreflightAdvice.h>
#include <sorvane/core/ScanProgress.h>
#include <sorvane/core/ScanResult.h>
#include <string>

namespace sorvane::SidebarModel {

// "59s", "1m 0s", "2h 2m": seconds rounded half away from zero.
[[nodiscard]] std::string durationString(double seconds);
// Whole digits from 100 on, one decimal below.
[[nodiscard]] std::string rateString(double perSecond);

// Both capacities known and total at least available.
[[nodiscard]] bool capacitiesKnown(const MountedVolume& volume);
// Used over total, 0 for a zero total; 0 when the capacities are not known.
[[nodiscard]] double usedFraction(const MountedVolume& volume);
// "<used> of <total>" when the capacities are known.
[[nodiscard]] std::optional<std::string> capacitySummary(const MountedVolume& volume);
[[nodiscard]] std::string capacityAccessibilityLabel(const MountedVolume& volume);

// The second line of a volume row: file system, "Read-only", "Network".
[[nodiscard]] std::string fileSystemLine(const MountedVolume& volume);
// The symbol of a volume row.
[[nodiscard]] std::string_view volumeSymbol(const MountedVolume& volume);

// Whether a click on the volume opens its saved scan (a warning that recommends it) rather than
// scanning it again.
[[nodiscard]] bool clickOpensRecentScan(const std::optional<ScanPreflightAdvice>& advice);

// Whether the live figures are shown.
[[nodiscard]] bool showsProgress(bool hasProgress, const std::optional<ScanResult>& result, bool scanning,
                                 bool backgroundLoading);

} // namespace sorvane::SidebarModel
