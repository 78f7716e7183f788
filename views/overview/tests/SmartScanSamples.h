#pragma once
// Small Smart Scan items and categories for the screen's tests.

#include <sorvane/core/FileIdentity.h>
#include <sorvane/services/SmartScanCategory.h>
#include <optional>
#include <string>
#include <vector>

namespace sorvane::testsupport {

// Over a real entry the item carries the node the walk would read. It takes `allocated` bytes on disk,
// its size unless it is sparse.
inline SmartScanItem smartItem(const std::string& path, std::uint64_t size,
                               std::optional<std::uint64_t> allocated = std::nullopt) {
    SmartScanItem item{path.substr(path.rfind('/') + 1), path, size};
    item.identity = FileIdentity::at(path);
    item.allocated = allocated.value_or(size);
    return item;
}

// Its label and detail are the key followed by " label" and " detail".
inline SmartScanCategory smartCategory(const std::string& key, bool safe, std::vector<SmartScanItem> items) {
    return SmartScanCategory{key, key + " label", key + " detail", "/", safe, std::move(items)};
}

} // namespace sorvane::testsupport
