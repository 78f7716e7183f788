#pragma once
// One day's reading of a volume's free and total space.

#include <cstdint>
#include <string>

namespace sorvane {

struct FreeSpaceSnapshot {
    std::string date;        // the local calendar day, "yyyy-MM-dd"
    std::uint64_t free = 0;  // available bytes
    std::uint64_t total = 0; // capacity in bytes

    [[nodiscard]] const std::string& id() const noexcept { return date; }

    friend bool operator==(const FreeSpaceSnapshot&, const FreeSpaceSnapshot&) = default;
};

} // namespace sorvane
