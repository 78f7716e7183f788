#pragma once
// The places a Smart Scan found something in, largest total first.

#include <sorvane/core/Date.h>
#include <sorvane/services/SmartScanCategory.h>

#include <cstdint>
#include <vector>

namespace sorvane {

// Deliberately without equality: every assignment of the store's result is a change.
struct SmartScanResult {
    std::vector<SmartScanCategory> categories; // places where nothing was found are left out
    Date scannedAt{};                          // when the walk finished

    [[nodiscard]] std::uint64_t totalBytes() const noexcept {
        std::uint64_t total = 0;
        for (const auto& category : categories) {
            total += category.totalBytes();
        }
        return total;
    }

    // What the places that are safe to clear hold: the dashboard's reclaimable figure.
    [[nodiscard]] std::uint64_t safeBytes() const noexcept {
        std::uint64_t total = 0;
        for (const auto& category : categories) {
            total += category.isSafe ? category.totalBytes() : 0;
        }
        return total;
    }
};

} // namespace sorvane
