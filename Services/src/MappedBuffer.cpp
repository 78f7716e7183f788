/*
 * Owns one anonymous private mapping and unmaps it on destruction. A null data_ goes with size_ 0
 * and means there is nothing to release, which is also how a move leaves its source.
 */
#include "MappedBuffer.h"

#include <sys/mman.h>

#include <new>
#include <utility>

namespace sorvane {

MappedBuffer::MappedBuffer(std::size_t size) {
    // mmap rejects a length of zero, so an empty buffer stays unmapped.
    if (size == 0) {
        return;
    }
    void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc{};
    }
    data_ = static_cast<std::byte*>(mapped);
    size_ = size;
}

MappedBuffer::MappedBuffer(MappedBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr))
    , size_(std::exchange(other.size_, 0)) {}

MappedBuffer& MappedBuffer::operator=(MappedBuffer&& other) noexcept {
    if (this != &other) {
        // Takes over the old mapping, which is unmapped when this block ends.
        MappedBuffer released{std::move(*this)};
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void MappedBuffer::discard() noexcept {
    if (data_ != nullptr) {
        ::madvise(data_, size_, MADV_DONTNEED);
    }
}

MappedBuffer::~MappedBuffer() {
    if (data_ != nullptr) {
        ::munmap(data_, size_);
    }
}

} // namespace sorvane
