#pragma once
// The JSON form of the saved-scan index: an array of RecentScan objects, keys equal to the field names,
// all eight required, numbers as unsigned integers.

#include <sorvane/core/RecentScan.h>

#include <string>
#include <string_view>
#include <vector>

namespace sorvane::json {

// Strict: a missing, null or mistyped key, a number out of range or trailing content throws
// sorvane::Error naming the entry and key; unknown keys are ignored. `json` must be followed in memory
// by at least `decodePadding` readable bytes.
[[nodiscard]] std::vector<RecentScan> decodeRecentScansPadded(std::string_view json);

// Pretty printed with keys in code-point order. Ill-formed UTF-8 is written with replacement
// characters, as in snapshots, so the index is always valid JSON.
[[nodiscard]] std::string encodeRecentScans(const std::vector<RecentScan>& scans);

} // namespace sorvane::json
