#pragma once
// The files and folders the user chose to move to the Trash: one item per path (exact, case-sensitive),
// largest first, equal sizes by path. A blocking finding on any item stops the whole queue.

#include <sorvane/core/DeletionQueueItem.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace sorvane {

class DeletionQueue {
public:
    DeletionQueue() = default;
    // Adds each item in turn: of two items with one path the first wins.
    explicit DeletionQueue(std::vector<DeletionQueueItem> items);

    [[nodiscard]] const std::vector<DeletionQueueItem>& items() const noexcept { return items_; }

    // Does nothing when the path is queued already: the queued item keeps its size and findings.
    void add(DeletionQueueItem item);
    // Removes the item with this path, if any; the others keep their order.
    void remove(std::string_view id);
    void clear() noexcept { items_.clear(); }

    [[nodiscard]] std::uint64_t totalSize() const noexcept;
    [[nodiscard]] bool hasBlockingRisks() const noexcept;

    friend bool operator==(const DeletionQueue&, const DeletionQueue&) = default;

private:
    std::vector<DeletionQueueItem> items_;
};

} // namespace sorvane

template <> struct std::hash<sorvane::DeletionQueue> {
    std::size_t operator()(const sorvane::DeletionQueue& queue) const;
};
