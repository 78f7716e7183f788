#pragma once
// Compares two scans of one target, and the path normalisation by which saved scans, folders and files
// of two scans are matched. Pure functions over values.

#include <sorvane/core/ScanResult.h>
#include <sorvane/core/SnapshotComparison.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace sorvane::SnapshotComparator {

// The standardised absolute path ("." and ".." resolved, redundant "/" removed, relative paths taken
// against the current folder), without a trailing "/" unless the whole path is "/". Normalised paths
// compare as exact, case-sensitive text.
[[nodiscard]] std::string normalizePath(std::string_view path);

// The changes from `previous` to `current`; each of the three lists is cut to `limit` entries after
// sorting (0 gives empty lists, the totals are still computed).
[[nodiscard]] SnapshotComparison compare(const ScanResult& previous, const ScanResult& current,
                                         std::size_t limit);

} // namespace sorvane::SnapshotComparator
