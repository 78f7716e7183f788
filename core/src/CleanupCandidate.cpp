/*
 * Hashes a candidate by folding seven of its fields into one seed, one after another; category and
 * kind go in as what rawValue returns for them.
 */
#include <sorvane/core/CleanupCandidate.h>
#include <sorvane/core/HashCombine.h>

std::size_t
std::hash<sorvane::CleanupCandidate>::operator()(const sorvane::CleanupCandidate& candidate) const {
    using namespace sorvane;
    std::size_t seed = 0;
    hashField(seed, candidate.path);
    hashField(seed, candidate.name);
    hashField(seed, candidate.size);
    hashField(seed, candidate.allocated);
    hashField(seed, rawValue(candidate.category));
    hashField(seed, rawValue(candidate.kind));
    hashField(seed, candidate.isAggregate);
    return seed;
}
