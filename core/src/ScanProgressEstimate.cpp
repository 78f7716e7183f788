#include <sorvane/core/HashCombine.h>
#include <sorvane/core/ScanProgressEstimate.h>

using namespace sorvane;

std::size_t std::hash<ScanProgressEstimate>::operator()(const ScanProgressEstimate& estimate) const {
    std::size_t seed = 0;
    hashField(seed, estimate.progress);
    hashField(seed, estimate.filesPerSecond);
    hashField(seed, estimate.bytesPerSecond);
    hashField(seed, estimate.elapsedSeconds);
    hashField(seed, estimate.estimatedRemainingSeconds);
    hashField(seed, estimate.percentComplete);
    hashField(seed, estimate.sampledAt.time_since_epoch().count());
    return seed;
}
