#pragma once
// The derived values of the Old & Large screen: the scan's largest files that nobody modified for a
// number of days, and those files gathered into groups. Pure functions of their arguments,
// recomputed on every drawing; the work is bounded by the length of the largest-files list.

#include <sorvane/core/Date.h>
#include <sorvane/core/ScanResult.h>
#include <sorvane/views/old-large-and-duplicates/OldFileGroup.h>
#include <sorvane/views/old-large-and-duplicates/OldFileGrouping.h>

#include <optional>
#include <string_view>
#include <vector>

namespace sorvane::OldFileSelection {

// The result's largest files modified at least `minimumAgeDays` days before `now`, larger first
// (equal sizes in the scan's order). A file without a recorded time (0) or with a time after `now`
// is never old. Empty without a result. The entries are the result's own.
[[nodiscard]] OldFileList files(const std::optional<ScanResult>& result, int minimumAgeDays, Date now);

// `files`, gathered into groups relative to the result's target folder; larger totals first, equal
// totals by path. The places applications keep in a home folder are kept below `home` (the user's
// own home folder) and below every /home/NAME, wherever the scan started. The entries are the
// result's own.
[[nodiscard]] std::vector<OldFileGroup> groups(const std::optional<ScanResult>& result, int minimumAgeDays,
                                               OldFileGrouping grouping, Date now, std::string_view home);

// The entries would outlive a temporary result.
OldFileList files(const std::optional<ScanResult>&& result, int minimumAgeDays, Date now) = delete;
std::vector<OldFileGroup> groups(const std::optional<ScanResult>&& result, int minimumAgeDays,
                                 OldFileGrouping grouping, Date now, std::string_view home) = delete;

} // namespace sorvane::OldFileSelection
