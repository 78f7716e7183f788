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
