#pragma once
// A byte total that files are added to and taken from one at a time. It counts past 2^64 so that
// taking a file away after an overflow gives the exact total back; it reads as saturated meanwhile.

#include <cstdint>
#include <limits>

namespace sorvane {

class ByteTally {
public:
    void add(std::uint64_t bytes) noexcept {
        low_ += bytes;
        high_ += low_ < bytes ? 1 : 0;
    }
    void subtract(std::uint64_t bytes) noexcept {
        high_ -= low_ < bytes ? 1 : 0;
        low_ -= bytes;
    }
    [[nodiscard]] std::uint64_t saturated() const noexcept {
        return high_ == 0 ? low_ : std::numeric_limits<std::uint64_t>::max();
    }

private:
    std::uint64_t low_ = 0;
    std::uint64_t high_ = 0;
};

} // namespace sorvane
