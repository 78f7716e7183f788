#include <sorvane/core/HashCombine.h>
#include <sorvane/core/ScanOptions.h>

using namespace sorvane;

std::size_t std::hash<ScanOptions>::operator()(const ScanOptions& options) const {
    std::size_t seed = 0;
    hashField(seed, options.maxThreads);
    hashField(seed, options.profileName);
    hashField(seed, options.maxDepth);
    hashField(seed, options.continueAfterInitialDepth);
    return seed;
}
