#pragma once
// Applies a ScanFilter to a whole scan result. Nothing is indexed ahead of time: every call walks the
// whole tree, without recursion.

#include <sorvane/core/Date.h>
#include <sorvane/core/FilteredScanResult.h>
#include <sorvane/core/ScanFilter.h>
#include <sorvane/core/ScanResult.h>

namespace sorvane::ScanSearchIndex {

// An inactive filter gives the result itself, with every node counted as a match. An active one keeps
// each passing node (a passing folder with no passing descendant keeps its whole subtree) and the
// folders that lead to passing nodes, resized to them; when nothing passes, the root stays, empty.
[[nodiscard]] FilteredScanResult filter(const ScanResult& result, const ScanFilter& filter, Date now);

} // namespace sorvane::ScanSearchIndex
