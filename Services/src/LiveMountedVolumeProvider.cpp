#include <algorithm>
#include <sorvane/core/Paths.h>
#include <sorvane/core/Text.h>
#include <sorvane/services/LiveMountedVolumeProvider.h>

namespace sorvane {
namespace {

// The system's own disk without a label of its own is the computer's.
constexpr std::string_view startupVolumeName = "Computer";

std::string displayName(const platform::VolumeResourceValues& reported) {
    const std::string fallback = reported.path == "/" ? std::string{startupVolumeName}
                                                      : std::string{paths::lastComponent(reported.path)};
    const std::string& chosen = reported.localizedName ? *reported.localizedName
                                : reported.name        ? *reported.name
                                                       : fallback;
    return chosen.empty() ? fallback : chosen;
}

std::optional<std::uint64_t> capacity(std::optional<std::int64_t> reported) {
    if (!reported || *reported < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(*reported);
}

} // namespace

std::vector<MountedVolume> LiveMountedVolumeProvider::mountedVolumes() const {
    return volumes(platform::VolumeTable::mountedVolumes());
}

std::vector<MountedVolume>
LiveMountedVolumeProvider::volumes(const std::vector<platform::VolumeResourceValues>& reported) {
    std::vector<MountedVolume> result;
    result.reserve(reported.size());
    for (const auto& values : reported) {
        if (values.isBrowsable == false) {
            continue;
        }
        result.push_back({.name = displayName(values),
                          .path = values.path,
                          .totalCapacity = capacity(values.totalCapacity),
                          .availableCapacity = capacity(values.availableCapacity),
                          .fileSystem = inferVolumeFileSystem(values.localizedFormatDescription),
                          .isLocal = values.isLocal.value_or(true),
                          .isReadOnly = values.isReadOnly.value_or(false),
                          .fileSystemName = values.localizedFormatDescription.value_or("")});
    }
    std::stable_sort(result.begin(), result.end(), [](const MountedVolume& a, const MountedVolume& b) {
        if ((a.path == "/") != (b.path == "/")) {
            return a.path == "/";
        }
        if (a.isLocal != b.isLocal) {
            return a.isLocal;
        }
        return text::localizedStandardCompare(a.name, b.name) < 0;
    });
    return result;
}

} // namespace sorvane
