#pragma once
// One cleanup rule with what it found: its candidates, largest first, and what removing them would
// reclaim. The sums are always computed from the candidates, never supplied.

#include <sorvane/core/CleanupCandidate.h>
#include <sorvane/core/CleanupRule.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace sorvane {

class CleanupRecommendation {
public:
    // Sorts the candidates by size descending, equal sizes by path ascending, and sums them.
    CleanupRecommendation(CleanupRule rule, std::vector<CleanupCandidate> candidates);

    [[nodiscard]] CleanupRuleID id() const noexcept { return rule_.id; }
    [[nodiscard]] const CleanupRule& rule() const noexcept { return rule_; }
    [[nodiscard]] const std::vector<CleanupCandidate>& candidates() const noexcept { return candidates_; }
    [[nodiscard]] std::uint64_t reclaimableSize() const noexcept { return reclaimableSize_; }
    [[nodiscard]] std::uint64_t reclaimableAllocated() const noexcept { return reclaimableAllocated_; }
    [[nodiscard]] std::size_t itemCount() const noexcept { return candidates_.size(); }

    friend bool operator==(const CleanupRecommendation&, const CleanupRecommendation&) = default;

private:
    CleanupRule rule_;
    std::vector<CleanupCandidate> candidates_;
    std::uint64_t reclaimableSize_ = 0;
    std::uint64_t reclaimableAllocated_ = 0;
};

} // namespace sorvane

template <> struct std::hash<sorvane::CleanupRecommendation> {
    std::size_t operator()(const sorvane::CleanupRecommendation& recommendation) const;
};
