#include <sorvane/core/CleanupRecommendation.h>
#include <sorvane/core/HashCombine.h>

#include <algorithm>
#include <limits>

namespace sorvane {
namespace {

// Candidates are disjoint subtrees of one scan and cannot pass its size; a malformed tree that would
// wrap the sum stops at the largest value instead of showing a tiny one.
std::uint64_t saturatingSum(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max()
                                                             : a + b;
}

} // namespace

CleanupRecommendation::CleanupRecommendation(CleanupRule rule, std::vector<CleanupCandidate> candidates)
    : rule_(std::move(rule))
    , candidates_(std::move(candidates)) {
    std::ranges::stable_sort(candidates_, [](const CleanupCandidate& a, const CleanupCandidate& b) {
        return a.size != b.size ? a.size > b.size : a.path < b.path;
    });
    for (const CleanupCandidate& candidate : candidates_) {
        reclaimableSize_ = saturatingSum(reclaimableSize_, candidate.size);
        reclaimableAllocated_ = saturatingSum(reclaimableAllocated_, candidate.allocated);
    }
}

} // namespace sorvane

std::size_t std::hash<sorvane::CleanupRecommendation>::operator()(
    const sorvane::CleanupRecommendation& recommendation) const {
    using namespace sorvane;
    std::size_t seed = 0;
    hashField(seed, recommendation.rule());
    for (const CleanupCandidate& candidate : recommendation.candidates()) {
        hashField(seed, candidate);
    }
    hashField(seed, recommendation.reclaimableSize());
    hashField(seed, recommendation.reclaimableAllocated());
    return seed;
}
