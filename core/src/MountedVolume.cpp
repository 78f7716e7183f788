#include <sorvane/core/HashCombine.h>
#include <sorvane/core/MountedVolume.h>

using namespace sorvane;

namespace {
// Wide enough for a byte count times 100.
__extension__ typedef unsigned __int128 WideCount;
} // namespace

std::size_t std::hash<MountedVolume>::operator()(const MountedVolume& volume) const {
    std::size_t seed = 0;
    hashField(seed, volume.name);
    hashField(seed, volume.path);
    hashField(seed, volume.totalCapacity);
    hashField(seed, volume.availableCapacity);
    hashField(seed, static_cast<int>(volume.fileSystem));
    hashField(seed, volume.isLocal);
    hashField(seed, volume.isReadOnly);
    hashField(seed, volume.fileSystemName);
    return seed;
}

std::optional<MountedVolume> sorvane::volumeHolding(const std::vector<MountedVolume>& volumes,
                                                    std::string_view folder) {
    const auto holds = [folder](std::string_view mountPath) {
        if (mountPath == "/") {
            return folder.starts_with('/');
        }
        return !mountPath.empty() && folder.starts_with(mountPath) &&
               (folder.size() == mountPath.size() || folder[mountPath.size()] == '/');
    };
    const MountedVolume* best = nullptr;
    for (const MountedVolume& volume : volumes) {
        if (holds(volume.path) && (best == nullptr || volume.path.size() > best->path.size())) {
            best = &volume;
        }
    }
    return best != nullptr ? std::optional<MountedVolume>{*best} : std::nullopt;
}

std::string MountedVolume::fileSystemTitle() const {
    if (fileSystem == VolumeFileSystem::unknown && !fileSystemName.empty()) {
        return fileSystemName;
    }
    return std::string{title(fileSystem)};
}

int MountedVolume::percentFull() const noexcept {
    const auto used = usedCapacity();
    if (!used || *totalCapacity == 0) {
        return 0;
    }
    // Truncated, in integers: a quotient of doubles can land just above a whole percent.
    const WideCount scaled = static_cast<WideCount>(*used) * 100U;
    return static_cast<int>(scaled / *totalCapacity);
}
