#pragma once
// What the Overview computes before it draws: the shown volume, the saved Home scan, the reclaimable
// amount, the storage card's figures, the cleanup cards' texts and the free-space history window.
// Plain functions over the store's values, so that every rule is tested without a window.

#include <chrono>
#include <cstdint>
#include <optional>
#include <sorvane/core/Date.h>
#include <sorvane/core/MountedVolume.h>
#include <sorvane/core/RecentScan.h>
#include <sorvane/services/FreeSpaceHistoryStore.h>
#include <sorvane/services/QuickCategory.h>
#include <sorvane/services/SmartScanResult.h>
#include <sorvane/store/AppSection.h>
#include <string>
#include <vector>

namespace sorvane::DashboardModel {

// The mount path of the listed volume that holds `home`: the longest one that is `home` or a folder
// above it. On Linux the home folder often has a volume of its own (/home), so this, not "/", is the
// volume whose space a cleanup of the home folder frees. "/" when no listed volume holds it.
[[nodiscard]] std::string homeVolumePath(const std::vector<MountedVolume>& volumes, const std::string& home);

// The chosen volume while it is mounted, else the home folder's volume, else the first one.
[[nodiscard]] std::optional<MountedVolume> volume(const std::vector<MountedVolume>& volumes,
                                                  const std::optional<std::string>& selectedPath,
                                                  const std::string& homeVolumePath);

// The newest saved scan whose target is exactly `home` (no normalisation).
[[nodiscard]] std::optional<RecentScan> homeScan(const std::vector<RecentScan>& recentScans,
                                                 const std::string& home);

// A Smart Scan's safe total when there is one (even 0), else the bytes the junk category takes on
// disk, else 0.
[[nodiscard]] std::uint64_t reclaimable(const std::optional<SmartScanResult>& smartScan,
                                        const std::vector<QuickCategory>& quickCategories);

// The first quick category with exactly this key.
[[nodiscard]] const QuickCategory* quickCategory(const std::vector<QuickCategory>& categories,
                                                 const std::string& key);

// The storage card's amounts; the four bar parts (home, reclaim, system and other, available) are
// never negative and home + reclaim + system and other = used.
struct StorageFigures {
    std::uint64_t total = 0;
    std::uint64_t available = 0;
    std::uint64_t used = 0;
    std::uint64_t homeUsed = 0;
    std::uint64_t reclaimPart = 0;
    int percentFull = 0;
    std::uint64_t headlineReclaimable = 0;
    std::uint64_t homePart = 0;
    std::uint64_t systemAndOther = 0;

    friend bool operator==(const StorageFigures&, const StorageFigures&) = default;
};

// `holdsHome`: the volume is the home folder's (see `homeVolumePath`); only there does the Home scan
// fill the home part and a cleanup count as reclaimable. The percentage is the volume's, as `df`
// rounds it.
[[nodiscard]] StorageFigures storageFigures(const MountedVolume& volume,
                                            const std::optional<RecentScan>& homeScan,
                                            std::uint64_t reclaimable, bool holdsHome);

// "87% full".
[[nodiscard]] std::string percentFullTitle(int percentFull);
// The badge turns orange from 90 % on.
[[nodiscard]] bool isNearlyFull(int percentFull);

// One of the four cleanup cards.
struct CleanupCard {
    AppSection section;
    std::string sizeText;
    std::string detailText;
    std::string callToAction;
    bool emphasised = false; // the Junk card, whatever the sizes

    friend bool operator==(const CleanupCard&, const CleanupCard&) = default;
};

// Junk, Downloads, Old & Large, Duplicates, in that order.
[[nodiscard]] std::vector<CleanupCard> cleanupCards(const std::vector<QuickCategory>& quickCategories,
                                                    bool hasHomeScan);

// The free-space history of the shown volume over the last 30 days.
struct HistoryWindow {
    std::vector<FreeSpaceSnapshot> snapshots; // in stored order
    std::optional<std::uint64_t> lowestFree;  // absent when the window is empty

    // Fewer than two readings show the placeholder instead of the chart.
    [[nodiscard]] bool showsChart() const noexcept { return snapshots.size() >= 2; }
};

inline constexpr std::chrono::seconds historySpan{2'592'000};
// The dashed rule of the chart, in decimal gigabytes.
inline constexpr double lowSpaceGigabytes = 10;

// The UTC day 30 days before `now`, "yyyy-MM-dd".
[[nodiscard]] std::string historyCutoff(Date now);
// The readings stored under the volume's path ("/" without a volume) dated on or after the cutoff,
// by text comparison (a reading dated in the future stays in).
[[nodiscard]] HistoryWindow historyWindow(const FreeSpaceHistoryStore::History& history,
                                          const std::optional<MountedVolume>& volume, Date now);

// One point of the chart: midnight UTC of the reading's day (`now` when the date cannot be read),
// and its free space in decimal gigabytes.
struct ChartPoint {
    Date x;
    double gigabytes = 0;

    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};
[[nodiscard]] ChartPoint chartPoint(const FreeSpaceSnapshot& snapshot, Date now);
// "yyyy-MM-dd" as midnight UTC; absent for any other text or an impossible day.
[[nodiscard]] std::optional<Date> parseDay(const std::string& text);

} // namespace sorvane::DashboardModel
