#pragma once
// The platform's list of mounted volumes with the raw values it reports for each, before the
// application names and orders them. Hidden volumes (system and pseudo file systems, duplicates) are
// left out here.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvane::platform {

// Every value may be unknown to the platform.
struct VolumeResourceValues {
    std::string path; // the mount point
    std::optional<std::string> name;
    std::optional<std::string> localizedName;
    std::optional<std::int64_t> totalCapacity;
    std::optional<std::int64_t> availableCapacity;
    std::optional<bool> isBrowsable;
    std::optional<bool> isLocal;
    std::optional<bool> isReadOnly;
    std::optional<std::string> localizedFormatDescription; // "MS-DOS (FAT32)", "ExFAT", "ext4", ...

    friend bool operator==(const VolumeResourceValues&, const VolumeResourceValues&) = default;
};

namespace VolumeTable {

// The visible volumes mounted now, in the platform's order; empty when the platform reports nothing.
// Blocks while the platform answers (a network volume may take a while).
[[nodiscard]] std::vector<VolumeResourceValues> mountedVolumes();

} // namespace VolumeTable
} // namespace sorvane::platform
