#include <sorvane/app/RailModel.h>
#include <sorvane/core/Format.h>

namespace sorvane::RailModel {

std::vector<AppSection> topRows(AppSection shown) {
    std::vector<AppSection> rows{AppSection::home, AppSection::smartScan};
    if (shown == AppSection::analyzer) {
        rows.push_back(AppSection::analyzer);
    }
    return rows;
}

std::vector<AppSection> cleanupRows() {
    return {AppSection::junk, AppSection::downloads, AppSection::oldLarge, AppSection::duplicates,
            AppSection::trash};
}

std::optional<std::string> sectionBadge(const std::vector<QuickCategory>& categories, AppSection section) {
    for (const QuickCategory& category : categories) {
        if (category.key == rawValue(section)) {
            return category.bytes > 0 ? formatByteCount(category.bytes) : std::string{"Empty"};
        }
    }
    return std::nullopt;
}

std::optional<MountedVolume> startupVolume(const std::vector<MountedVolume>& volumes,
                                           const std::string& homeFolder) {
    return volumeHolding(volumes, homeFolder);
}

std::optional<MountedVolume> railVolume(const std::vector<MountedVolume>& volumes,
                                        const std::string& homeFolder) {
    if (auto holding = startupVolume(volumes, homeFolder)) {
        return holding;
    }
    return volumes.empty() ? std::nullopt : std::optional<MountedVolume>{volumes.front()};
}

FreeSpace freeSpace(const MountedVolume& volume) {
    const std::uint64_t used = volume.usedCapacity().value_or(0);
    const std::uint64_t total = volume.totalCapacity.value_or(0);
    const std::uint64_t available = volume.availableCapacity.value_or(0);
    return {used, available, volume.percentFull(),
            formatByteCount(available) + " free of " + formatByteCount(total)};
}

} // namespace sorvane::RailModel
