#pragma once
// Zero-filled memory mapped for one owner and given back to the system the moment it is let go,
// whichever thread lets it go: unlike a heap block, it never stays resident as a free chunk.

#include <cstddef>

namespace sorvane {

class MappedBuffer {
public:
    MappedBuffer() = default;
    // Throws std::bad_alloc when the system has no room. Pages are resident only once touched.
    explicit MappedBuffer(std::size_t size);
    MappedBuffer(MappedBuffer&& other) noexcept;
    MappedBuffer& operator=(MappedBuffer&& other) noexcept;
    MappedBuffer(const MappedBuffer&) = delete;
    MappedBuffer& operator=(const MappedBuffer&) = delete;
    ~MappedBuffer();

    [[nodiscard]] std::byte* data() const noexcept { return data_; }
    [[nodiscard]] std::size_t size() const noexcept { return size_; }

    // Gives the pages back at once and leaves them zero-filled. Unlike unmapping, this does not stall
    // the other threads' page faults, so it suits memory let go while they allocate.
    void discard() noexcept;

private:
    std::byte* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace sorvane
