#pragma once
// The file-system kinds of mounted volumes, their display titles, and the rule that derives a kind
// from a volume's format description.

#include <sorvane/core/RawValueEnum.h>

#include <optional>
#include <string_view>

namespace sorvane {

enum class VolumeFileSystem { apfs, hfs, exfat, fat, ntfs, network, unknown };

template <> struct RawValues<VolumeFileSystem> {
    static constexpr std::array<std::pair<VolumeFileSystem, std::string_view>, 7> table{{
        {VolumeFileSystem::apfs, "apfs"},
        {VolumeFileSystem::hfs, "hfs"},
        {VolumeFileSystem::exfat, "exfat"},
        {VolumeFileSystem::fat, "fat"},
        {VolumeFileSystem::ntfs, "ntfs"},
        {VolumeFileSystem::network, "network"},
        {VolumeFileSystem::unknown, "unknown"},
    }};
};

// "APFS", "Mac OS Extended", "exFAT", "FAT", "NTFS", "Network", "Unknown".
[[nodiscard]] std::string_view title(VolumeFileSystem fileSystem);

// The kind a format description names ("MS-DOS (FAT32)" is fat, "ExFAT" exfat); unknown otherwise.
[[nodiscard]] VolumeFileSystem inferVolumeFileSystem(std::optional<std::string_view> formatDescription);

} // namespace sorvane
