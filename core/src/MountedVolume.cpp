#include <sorvane/core/HashCombine.h>
#include <sorvane/core/MountedVolume.h>

using namespace sorvane;

std::size_t std::hash<MountedVolume>::operator()(const MountedVolume& volume) const {
    std::size_t seed = 0;
    hashField(seed, volume.name);
    hashField(seed, volume.path);
    hashField(seed, volume.totalCapacity);
    hashField(seed, volume.availableCapacity);
    hashField(seed, static_cast<int>(volume.fileSystem));
    hashField(seed, volume.isLocal);
    hashField(seed, volume.isReadOnly);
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
