#pragma once
// Small Smart Scan items and categories for the screen's tests.

#include <sorvane/services/SmartScanCategory.h>
#include <string>
#include <vector>

namespace sorvane::testsupport {

inline SmartScanItem smartItem(const std::string& path, std::uint64_t size) {
    return SmartScanItem{path.substr(path.rfind('/') + 1), path, size};
}

// Its label and detail are the key followed by " label" and " detail".
inline SmartScanCategory smartCategory(const std::string& key, bool safe, std::vector<SmartScanItem> items) {
    return SmartScanCategory{key, key + " label", key + " detail", "/", safe, std::move(items)};
}

} // namespace sorvane::testsupport
