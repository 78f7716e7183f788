#pragma once
// Lists the volumes mounted now, in the order the application shows them.

#include <sorvane/core/MountedVolume.h>
#include <vector>

namespace sorvane {

class MountedVolumeProviding {
public:
    MountedVolumeProviding() = default;
    MountedVolumeProviding(const MountedVolumeProviding&) = default;
    MountedVolumeProviding& operator=(const MountedVolumeProviding&) = default;
    virtual ~MountedVolumeProviding() = default;

    // Synchronous and never fails; empty when the platform reports nothing.
    [[nodiscard]] virtual std::vector<MountedVolume> mountedVolumes() const = 0;
};

} // namespace sorvane
