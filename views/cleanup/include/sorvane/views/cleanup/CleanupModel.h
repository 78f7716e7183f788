#pragma once
// What the cleanup view and the review sheet compute before drawing: figures, subtitles, the
// confirmation text, symbols and tones. No widgets here, so every rule is tested without a window.

#include <cstdint>
#include <sorvane/core/CleanupRecommendation.h>
#include <sorvane/core/CleanupRiskLevel.h>
#include <sorvane/core/CleanupRuleID.h>
#include <sorvane/core/DeleteRiskSeverity.h>
#include <sorvane/core/DeletionQueue.h>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

// The semantic colours the two screens use; `CleanupTones` turns them into colours.
enum class CleanupTone { secondary, green, orange, red };

// How a risk finding is shown: its symbol and its colour.
struct FindingStyle {
    std::string_view symbol;
    CleanupTone tone;

    friend bool operator==(const FindingStyle&, const FindingStyle&) = default;
};

namespace CleanupModel {

// How many candidate rows a recommendation shows; "Queue all" still queues every candidate.
inline constexpr std::size_t shownCandidates = 5;
// How many paths the confirmation names before "...".
inline constexpr std::size_t confirmedPaths = 6;

// What moving a recommendation's candidates frees: the bytes they take on disk, not their sizes (a
// sparse disk image takes far less than it claims). The candidate rows show sizes.
[[nodiscard]] std::uint64_t reclaimable(const CleanupRecommendation& recommendation);
[[nodiscard]] std::uint64_t totalReclaimable(const std::vector<CleanupRecommendation>& recommendations);
[[nodiscard]] std::size_t totalItems(const std::vector<CleanupRecommendation>& recommendations);

// "Developer · 3 items · Careful": "items" for every count, 1 included.
[[nodiscard]] std::string recommendationSubtitle(const CleanupRecommendation& recommendation);
// The design's symbol name of a rule.
[[nodiscard]] std::string_view iconName(CleanupRuleID rule);
// "folder" for a folder, otherwise the symbol of its category.
[[nodiscard]] std::string_view itemIconName(NodeKind kind, FileCategory category);
// Low risk green, medium orange, high red.
[[nodiscard]] CleanupTone riskTone(CleanupRiskLevel level);
// The recommendations view's style of a finding, by severity.
[[nodiscard]] FindingStyle findingStyle(DeleteRiskSeverity severity);
// The review sheet colours only blocking findings red; every other finding is orange.
[[nodiscard]] CleanupTone sheetFindingTone(DeleteRiskSeverity severity);

// "This will move 2 items (3 KB) to Trash:" then the first six paths, then "..." when more are queued.
[[nodiscard]] std::string trashConfirmationMessage(const DeletionQueue& queue);
// The review sheet's footer: "2 items · 3 KB" ("items" for every count).
[[nodiscard]] std::string queueSummary(const DeletionQueue& queue);

} // namespace CleanupModel
} // namespace sorvane
