#pragma once
// What the Old & Large screen shows beside its groups: the summary's figures and texts, a group's
// figures and the candidates its review queues. Pure functions of the old files and their groups, so
// the screen only draws what they return.

#include <sorvane/core/CleanupCandidate.h>
#include <sorvane/core/Date.h>
#include <sorvane/core/FileEntry.h>
#include <sorvane/core/ScanResult.h>
#include <sorvane/views/old-large-and-duplicates/OldFileGroup.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::OldLargeModel {

// One choice of the age picker.
struct AgeChoice {
    int days;
    std::string_view title;
};
inline constexpr std::array<AgeChoice, 3> ageChoices{{{90, "3 mo"}, {180, "6 mo"}, {365, "1 yr"}}};
inline constexpr int initialAgeDays = 180;

// The bytes of the old files, split into those the user may review and those that stay with their
// application or photo library.
struct Summary {
    std::uint64_t totalBytes = 0;
    std::uint64_t keptBytes = 0;
    std::uint64_t reviewBytes = 0;
    friend bool operator==(const Summary&, const Summary&) = default;
};
[[nodiscard]] Summary summary(const OldFileList& files, const std::vector<OldFileGroup>& groups);

// "1 year" for 365 days, otherwise whole months: "6+ months".
[[nodiscard]] std::string ageLabel(int minimumAgeDays);
// "12 large files in 3 apps and projects".
[[nodiscard]] std::string countLine(std::size_t fileCount, std::size_t groupCount);
// "Showing 12 old files from the scan’s 500 largest files."
[[nodiscard]] std::string footerLine(std::size_t oldCount, const std::optional<ScanResult>& result);
// "From the scan of ~/x · 3 days ago", or "Uses your saved scan" without a result.
[[nodiscard]] std::string subtitle(const std::optional<ScanResult>& result, const std::string& home,
                                   Date now);

// The most recent modification among the group's files (0 for a group without files).
[[nodiscard]] std::uint64_t newestModification(const OldFileGroup& group);
[[nodiscard]] std::uint64_t groupSize(const OldFileGroup& group);
// What reviewing the group queues: each of its files, in order, as a file.
[[nodiscard]] std::vector<CleanupCandidate> candidates(const OldFileGroup& group);

} // namespace sorvane::OldLargeModel
