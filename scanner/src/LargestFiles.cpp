/*
 * Keeps the largest files offered, up to capacity_, in a heap with the smallest at the front, so a
 * newcomer is compared with that one alone.
 */
#include <sorvane/scanner/LargestFiles.h>

#include <algorithm>

namespace sorvane::scanner {
namespace {

bool smallerOnTop(const FileCandidate& a, const FileCandidate& b) noexcept {
    return a.size > b.size;
}

} // namespace

void LargestFiles::offer(std::uint64_t size, const EntryRecord* entry, const FolderRecord* folder) {
    if (heap_.size() < capacity_) {
        heap_.push_back({size, entry, folder});
        std::push_heap(heap_.begin(), heap_.end(), smallerOnTop);
        return;
    }
    // The capacity test comes first because front() needs a non-empty heap. On equal sizes the
    // file already held stays.
    if (capacity_ == 0 || size <= heap_.front().size) {
        return;
    }
    std::pop_heap(heap_.begin(), heap_.end(), smallerOnTop);
    heap_.back() = {size, entry, folder};
    std::push_heap(heap_.begin(), heap_.end(), smallerOnTop);
}

} // namespace sorvane::scanner
