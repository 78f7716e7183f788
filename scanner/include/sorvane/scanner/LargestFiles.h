#pragma once
// Keeps the N largest files one worker has seen, as a min-heap, so the smallest is replaced in O(log N).

#include <sorvane/scanner/WalkRecords.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sorvane::scanner {

struct FileCandidate {
    std::uint64_t size;
    const EntryRecord* entry;
    const FolderRecord* folder;
};

class LargestFiles {
public:
    explicit LargestFiles(std::size_t capacity)
        : capacity_(capacity) {}

    void offer(std::uint64_t size, const EntryRecord* entry, const FolderRecord* folder);
    // Whether a file of `size` would be taken now: one that would not is never taken later.
    [[nodiscard]] bool wouldTake(std::uint64_t size) const noexcept {
        return heap_.size() < capacity_ || (capacity_ != 0 && size > heap_.front().size);
    }
    [[nodiscard]] const std::vector<FileCandidate>& candidates() const noexcept { return heap_; }

private:
    std::size_t capacity_;
    std::vector<FileCandidate> heap_;
};

} // namespace sorvane::scanner
