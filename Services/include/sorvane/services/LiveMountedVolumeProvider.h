#pragma once
// The volume provider that asks the platform each time it is called; it keeps nothing.

#include <sorvane/services/MountedVolumeProviding.h>
#include <sorvane/services/platform/VolumeTable.h>

namespace sorvane {

class LiveMountedVolumeProvider final : public MountedVolumeProviding {
public:
    // The platform's volumes, named and ordered by `volumes(from:)`. Blocks while the platform answers.
    [[nodiscard]] std::vector<MountedVolume> mountedVolumes() const override;

    // Drops volumes that are known not to be browsable; names each (its localized name, else its name
    // (the file-system label), else "Computer" for "/" and the last path component elsewhere); unknown
    // or negative capacities become absent; the kind comes from the format description, which is kept
    // as the platform's name of the format; unknown locality counts as local and unknown read-only as
    // writable. Ordered "/" first, then local before network, then by name in the file manager's order
    // (stable).
    [[nodiscard]] static std::vector<MountedVolume>
    volumes(const std::vector<platform::VolumeResourceValues>& reported);
};

} // namespace sorvane
