#pragma once
// The places a Smart Scan found something in, largest total first.

#include <sorvane/core/Date.h>
#include <sorvane/services/SmartScanCategory.h>

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace sorvane {

// Deliberately without equality: every assignment of the store's result is a change.
struct SmartScanResult {
    std::vector<SmartScanCategory> categories; // places where nothing was found are left out
    Date scannedAt{};                          // when the walk finished

    // Every figure counts a place once: one place may lie inside another (log files inside the caches),
    // so an item can be listed twice or inside a listed folder.
    // The items' sizes.
    [[nodiscard]] std::uint64_t totalBytes() const;
    // The next two say what a move frees, so they count the bytes the items take on disk (`allocated`):
    // what the places that are safe to clear free, the dashboard's reclaimable figure;
    [[nodiscard]] std::uint64_t safeBytes() const;
    // what moving the items whose paths are in `selection` to the Trash frees.
    [[nodiscard]] std::uint64_t selectedBytes(const std::unordered_set<std::string>& selection) const;
};

} // namespace sorvane
