#pragma once
// The outcome of one duplicate scan: the folders walked and the sets found, most wasted bytes first.

#include <sorvane/core/Date.h>
#include <sorvane/services/DuplicateGroup.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sorvane {

struct DuplicateScanResult {
    std::vector<std::string> roots; // the folders actually walked, after normalisation
    std::vector<DuplicateGroup> groups;
    Date scannedAt{};

    [[nodiscard]] std::int64_t totalFiles() const noexcept {
        std::int64_t total = 0;
        for (const auto& group : groups) {
            total += static_cast<std::int64_t>(group.files.size());
        }
        return total;
    }

    [[nodiscard]] std::uint64_t totalWasted() const noexcept {
        std::uint64_t total = 0;
        for (const auto& group : groups) {
            total += group.wastedBytes();
        }
        return total;
    }
};

} // namespace sorvane
