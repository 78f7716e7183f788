/*
 * Grows one byte buffer that holds names from many listings. Room is reserved, filled and then
 * committed, and names are found by offset, so they survive a move to a larger buffer.
 */
#include <sorvane/scanner/FileSystemReader.h>

#include <algorithm>
#include <cstring>

namespace sorvane::scanner {

char* NameBatch::reserveRaw(std::size_t bytes) {
    // Rounds up to a multiple of 8: 13 becomes 16, and 16 stays.
    const std::size_t aligned = (used_ + 7) & ~std::size_t{7};
    if (aligned + bytes > capacity_) {
        const std::size_t capacity = std::max(aligned + bytes, capacity_ * 2);
        auto grown = std::make_unique_for_overwrite<char[]>(capacity);
        if (used_ != 0) {
            std::memcpy(grown.get(), bytes_.get(), used_);
        }
        bytes_ = std::move(grown);
        capacity_ = capacity;
    }
    used_ = aligned;
    return bytes_.get() + used_;
}

void NameBatch::add(std::string_view name, std::uint64_t inode) {
    char* room = reserveRaw(name.size() + 1);
    // Read before commitRaw moves the end past the name.
    const std::size_t offset = used_;
    std::memcpy(room, name.data(), name.size());
    room[name.size()] = '\0';
    commitRaw(name.size() + 1);
    addListed(offset, name.size(), inode);
}

} // namespace sorvane::scanner
