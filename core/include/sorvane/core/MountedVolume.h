#pragma once
// One mounted volume, as the volume provider reports it.

#include <sorvane/core/VolumeFileSystem.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

struct MountedVolume {
    std::string name;
    std::string path; // "/" for the start-up volume
    std::optional<std::uint64_t> totalCapacity;
    std::optional<std::uint64_t> availableCapacity;
    VolumeFileSystem fileSystem = VolumeFileSystem::unknown;
    bool isLocal = true;
    bool isReadOnly = false;
    // The platform's own name of the format ("ext4", "fuseblk"): the title of a kind without one.
    std::string fileSystemName{};

    [[nodiscard]] const std::string& id() const noexcept { return path; }

    // The kind's title; for an unknown kind the platform's name of the format when it has one.
    [[nodiscard]] std::string fileSystemTitle() const;

    // Total minus available; absent when either is unknown or available exceeds total.
    [[nodiscard]] std::optional<std::uint64_t> usedCapacity() const noexcept {
        if (!totalCapacity || !availableCapacity || *totalCapacity < *availableCapacity) {
            return std::nullopt;
        }
        return *totalCapacity - *availableCapacity;
    }

    // Used over total, in whole percent truncated toward zero; 0 when either capacity is unknown or the
    // total is 0.
    [[nodiscard]] int percentFull() const noexcept;

    // Every listed volume can be scanned.
    [[nodiscard]] static constexpr bool isSupported() noexcept { return true; }

    friend bool operator==(const MountedVolume&, const MountedVolume&) = default;
};

// The listed volume that holds `folder`: the one whose mount path is `folder` or its longest leading
// folder; absent when none is. On Linux the home folder often has a volume of its own (/home), so
// figures about the disk of the user's files follow this volume, not "/".
[[nodiscard]] std::optional<MountedVolume> volumeHolding(const std::vector<MountedVolume>& volumes,
                                                         std::string_view folder);

} // namespace sorvane

template <> struct std::hash<sorvane::MountedVolume> {
    std::size_t operator()(const sorvane::MountedVolume& volume) const;
};
