#include "RustScannerLineBuffer.h"

#include <algorithm>

namespace sorvane {

std::span<char> RustScannerLineBuffer::space(std::size_t minimum) {
    if (begin_ == end_) {
        begin_ = searchFrom_ = end_ = 0;
    }
    const std::size_t needed = minimum + json::decodePadding;
    if (capacity_ - end_ < needed) {
        const std::size_t kept = end_ - begin_;
        if (capacity_ - kept >= needed && begin_ >= kept) {
            // The lines handed out make room; a move that does not overlap costs less than the growth.
            std::memcpy(storage_.get(), storage_.get() + begin_, kept);
        } else {
            const std::size_t grown = std::max(capacity_ * 2, kept + needed);
            auto larger = std::make_unique_for_overwrite<char[]>(grown);
            if (kept > 0) {
                std::memcpy(larger.get(), storage_.get() + begin_, kept);
            }
            storage_ = std::move(larger);
            capacity_ = grown;
        }
        searchFrom_ -= begin_;
        end_ = kept;
        begin_ = 0;
    }
    return {storage_.get() + end_, capacity_ - end_ - json::decodePadding};
}

} // namespace sorvane
