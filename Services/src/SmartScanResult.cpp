#include <sorvane/core/SizedPath.h>
#include <sorvane/services/SmartScanResult.h>

#include <span>

namespace sorvane {
namespace {

template <typename Keep>
std::uint64_t bytesOfItems(std::span<const SmartScanCategory> categories,
                           std::uint64_t SmartScanItem::*figure, Keep keep) {
    std::vector<SizedPath> kept;
    for (const auto& category : categories) {
        for (const auto& item : category.items) {
            if (keep(category, item)) {
                kept.push_back({item.path, item.*figure});
            }
        }
    }
    return totalWithoutOverlap(std::move(kept));
}

} // namespace

std::uint64_t SmartScanCategory::totalBytes() const {
    return bytesOfItems(std::span{this, 1}, &SmartScanItem::size,
                        [](const SmartScanCategory&, const SmartScanItem&) { return true; });
}

std::uint64_t SmartScanResult::totalBytes() const {
    return bytesOfItems(categories, &SmartScanItem::size,
                        [](const SmartScanCategory&, const SmartScanItem&) { return true; });
}

std::uint64_t SmartScanResult::safeBytes() const {
    return bytesOfItems(
        categories, &SmartScanItem::allocated,
        [](const SmartScanCategory& category, const SmartScanItem&) { return category.isSafe; });
}

std::uint64_t SmartScanResult::selectedBytes(const std::unordered_set<std::string>& selection) const {
    return bytesOfItems(
        categories, &SmartScanItem::allocated,
        [&](const SmartScanCategory&, const SmartScanItem& item) { return selection.contains(item.path); });
}

} // namespace sorvane
