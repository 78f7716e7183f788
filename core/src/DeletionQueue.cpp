#include <sorvane/core/DeletionQueue.h>
#include <sorvane/core/HashCombine.h>

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace sorvane {
namespace {

// Size descending, then path ascending; paths are unique in a queue, so this is a total order.
bool queuedBefore(const DeletionQueueItem& a, const DeletionQueueItem& b) {
    return a.size != b.size ? a.size > b.size : a.path < b.path;
}

} // namespace

DeletionQueue::DeletionQueue(std::vector<DeletionQueueItem> items) {
    // The same as adding one by one, without the quadratic search for queued paths.
    // The views point into `items_`, which never reallocates here.
    std::unordered_set<std::string_view> seen;
    items_.reserve(items.size());
    for (DeletionQueueItem& item : items) {
        if (!seen.contains(item.path)) {
            items_.push_back(std::move(item));
            seen.insert(items_.back().path);
        }
    }
    std::ranges::stable_sort(items_, queuedBefore);
}

void DeletionQueue::add(DeletionQueueItem item) {
    const auto queued = [&](const DeletionQueueItem& existing) { return existing.path == item.path; };
    if (std::ranges::any_of(items_, queued)) {
        return;
    }
    const auto at = std::ranges::upper_bound(items_, item, queuedBefore);
    items_.insert(at, std::move(item));
}

void DeletionQueue::remove(std::string_view id) {
    std::erase_if(items_, [id](const DeletionQueueItem& item) { return item.path == id; });
}

std::uint64_t DeletionQueue::totalSize() const noexcept {
    // A folder and a file inside it may both be queued and both count; a malformed size that would
    // wrap the sum stops at the largest value instead.
    std::uint64_t total = 0;
    for (const DeletionQueueItem& item : items_) {
        total = total > std::numeric_limits<std::uint64_t>::max() - item.size
                    ? std::numeric_limits<std::uint64_t>::max()
                    : total + item.size;
    }
    return total;
}

bool DeletionQueue::hasBlockingRisks() const noexcept {
    return std::ranges::any_of(items_, &DeletionQueueItem::hasBlockingRisk);
}

} // namespace sorvane

std::size_t std::hash<sorvane::DeletionQueue>::operator()(const sorvane::DeletionQueue& queue) const {
    std::size_t seed = 0;
    for (const sorvane::DeletionQueueItem& item : queue.items()) {
        sorvane::hashField(seed, item);
    }
    return seed;
}
