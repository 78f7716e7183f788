/*
 * Serves each request by advancing a pointer through a chunk the arena owns, adding a chunk when
 * the current one is too short.
 */
#include <sorvane/scanner/Arena.h>

#include <algorithm>

namespace sorvane::scanner {

std::byte* Arena::allocate(std::size_t bytes) {
    constexpr std::size_t alignment = alignof(std::max_align_t);
    // With an alignment of 16, 20 bytes become (20 + 15) & ~15 = 32, so next_ stays aligned for
    // the following request.
    bytes = (bytes + alignment - 1) & ~(alignment - 1);
    if (bytes > left_) {
        const std::size_t size = std::max(chunkSize, bytes);
        chunks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        next_ = chunks_.back().get();
        left_ = size;
        reserved_ += size;
    }
    std::byte* result = next_;
    next_ += bytes;
    left_ -= bytes;
    return result;
}

} // namespace sorvane::scanner
