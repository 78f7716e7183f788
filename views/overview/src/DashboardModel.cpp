#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <sorvane/core/Format.h>
#include <sorvane/views/overview/DashboardModel.h>

namespace sorvane::DashboardModel {
namespace {

std::string dayText(std::chrono::year_month_day day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

} // namespace

std::string homeVolumePath(const std::vector<MountedVolume>& volumes, const std::string& home) {
    const auto holding = volumeHolding(volumes, home);
    return holding ? holding->path : std::string{"/"};
}

std::optional<MountedVolume> volume(const std::vector<MountedVolume>& volumes,
                                    const std::optional<std::string>& selectedPath,
                                    const std::string& homeVolumePath) {
    const auto at = [&](const std::string& path) {
        return std::find_if(volumes.begin(), volumes.end(), [&](const auto& v) { return v.path == path; });
    };
    if (selectedPath) {
        if (const auto chosen = at(*selectedPath); chosen != volumes.end()) {
            return *chosen;
        }
    }
    if (const auto home = at(homeVolumePath); home != volumes.end()) {
        return *home;
    }
    if (volumes.empty()) {
        return std::nullopt;
    }
    return volumes.front();
}

std::optional<RecentScan> homeScan(const std::vector<RecentScan>& recentScans, const std::string& home) {
    // Byte equality on purpose: RecentScan's own equality folds canonically equivalent text.
    const auto found = std::find_if(recentScans.begin(), recentScans.end(),
                                    [&](const RecentScan& scan) { return scan.targetPath == home; });
    if (found == recentScans.end()) {
        return std::nullopt;
    }
    return *found;
}

const QuickCategory* quickCategory(const std::vector<QuickCategory>& categories, const std::string& key) {
    const auto found =
        std::find_if(categories.begin(), categories.end(), [&](const auto& c) { return c.key == key; });
    return found == categories.end() ? nullptr : &*found;
}

std::uint64_t reclaimable(const std::optional<SmartScanResult>& smartScan,
                          const std::vector<QuickCategory>& quickCategories) {
    if (smartScan) {
        return smartScan->safeBytes();
    }
    const QuickCategory* junk = quickCategory(quickCategories, "junk");
    return junk != nullptr ? junk->allocated : 0;
}

StorageFigures storageFigures(const MountedVolume& volume, const std::optional<RecentScan>& homeScan,
                              std::uint64_t reclaimable, bool holdsHome) {
    StorageFigures f;
    f.total = volume.totalCapacity.value_or(0);
    f.available = volume.availableCapacity.value_or(0);
    f.used = volume.usedCapacity().value_or(0);
    // Only the volume that holds the home folder has the Home scan's files on it.
    f.homeUsed = holdsHome && homeScan ? std::min(f.used, homeScan->totalSize) : 0;
    f.reclaimPart = holdsHome ? std::min(f.homeUsed, reclaimable) : 0;
    f.percentFull = volume.percentFull();
    f.headlineReclaimable = holdsHome ? reclaimable : 0;
    f.homePart = f.homeUsed - f.reclaimPart;
    f.systemAndOther = f.used - f.homeUsed;
    return f;
}

std::string percentFullTitle(int percentFull) {
    return std::to_string(percentFull) + "% full";
}

bool isNearlyFull(int percentFull) {
    return percentFull >= 90;
}

std::vector<CleanupCard> cleanupCards(const std::vector<QuickCategory>& quickCategories, bool hasHomeScan) {
    const auto card = [&](AppSection section, const QuickCategory* category) {
        CleanupCard c{section, "—", "Not scanned yet", "Scan →", section == AppSection::junk};
        if (category != nullptr) {
            // The category's size, as the rail's badge shows it; the headline says what can be freed.
            c.sizeText = formatByteCount(category->bytes);
            // The card keeps "items" for every count, 1 included.
            c.detailText = std::to_string(category->itemCount) + " items";
            c.callToAction = "Review →";
        } else if (section == AppSection::oldLarge && hasHomeScan) {
            c.detailText = "From your saved scan";
        }
        return c;
    };
    return {
        card(AppSection::junk, quickCategory(quickCategories, "junk")),
        card(AppSection::downloads, quickCategory(quickCategories, "downloads")),
        card(AppSection::oldLarge, nullptr),
        card(AppSection::duplicates, nullptr),
    };
}

std::string historyCutoff(Date now) {
    const auto day = std::chrono::floor<std::chrono::days>(now - historySpan);
    return dayText(std::chrono::year_month_day{day});
}

HistoryWindow historyWindow(const FreeSpaceHistoryStore::History& history,
                            const std::optional<MountedVolume>& volume, Date now) {
    HistoryWindow window;
    const auto stored = history.find(volume ? volume->path : std::string{"/"});
    if (stored == history.end()) {
        return window;
    }
    const std::string cutoff = historyCutoff(now);
    for (const auto& snapshot : stored->second) {
        if (snapshot.date >= cutoff) {
            window.snapshots.push_back(snapshot);
            window.lowestFree = std::min(window.lowestFree.value_or(snapshot.free), snapshot.free);
        }
    }
    return window;
}

std::optional<Date> parseDay(const std::string& text) {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    int consumed = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); }) ||
        std::sscanf(text.c_str(), "%4d-%2u-%2u%n", &year, &month, &day, &consumed) != 3 || consumed != 10) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                                           std::chrono::day{day}};
    if (!date.ok()) {
        return std::nullopt;
    }
    return Date{std::chrono::sys_days{date}};
}

ChartPoint chartPoint(const FreeSpaceSnapshot& snapshot, Date now) {
    return {parseDay(snapshot.date).value_or(now), static_cast<double>(snapshot.free) / 1e9};
}

} // namespace sorvane::DashboardModel
