#pragma once
// One Smart Scan place with what was found there, largest item first.

#include <sorvane/services/SmartScanItem.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sorvane {

struct SmartScanCategory {
    std::string key; // the identity
    std::string label;
    std::string detail;
    std::string root;
    bool isSafe = false; // whether the store preselects the items for the Trash
    std::vector<SmartScanItem> items;

    [[nodiscard]] const std::string& id() const noexcept { return key; }

    // Each place once, as in `SmartScanResult`.
    [[nodiscard]] std::uint64_t totalBytes() const;

    friend bool operator==(const SmartScanCategory&, const SmartScanCategory&) = default;
};

} // namespace sorvane
