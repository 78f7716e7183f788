#include "RustScannerLineBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace sorvane {

std::span<char> RustScannerLineBuffer::space(std::size_t minimum) {
    if (begin_ == end_) {
        begin_ = searchFrom_ = end_ = 0;
    }
    const std::size_t needed = minimum + json::decodePadding;
    if (capacity_ - end_ < needed) {
        const std::size_t kept = end_ - begin_;
        if (begin_ >= kept && capacity_ - kept >= needed) {
            // The lines handed out make room, and moving what is left costs less than they took.
            std::memcpy(storage_.get(), storage_.get() + begin_, kept);
            searchFrom_ -= begin_;
            end_ = kept;
            begin_ = 0;
        } else {
            // realloc moves a large block by remapping its pages, so a long line is not copied as it grows.
            const std::size_t grown = std::max(capacity_ * 2, end_ + needed);
            void* const larger = std::realloc(storage_.get(), grown);
            if (larger == nullptr) {
                throw std::bad_alloc{};
            }
            (void)storage_.release();
            storage_.reset(static_cast<char*>(larger));
            capacity_ = grown;
        }
    }
    return {storage_.get() + end_, capacity_ - end_ - json::decodePadding};
}

} // namespace sorvane
