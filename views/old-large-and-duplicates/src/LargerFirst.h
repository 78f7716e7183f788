#pragma once
// Ordering records by a 64-bit byte count, larger first and stable. A radix sort: the sizes of a long
// list are spread wide, and a comparison sort of them spent most of its time in mispredicted branches.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace sorvane::OldFileSelection {

// Orders `records` by `sizeOf(record)`, larger first; records of equal size keep their order.
template <class Record, class SizeOf> void sortLargerFirst(std::vector<Record>& records, SizeOf sizeOf) {
    constexpr unsigned digitBits = 8;
    constexpr std::size_t digitCount = 64 / digitBits;
    constexpr std::size_t radix = std::size_t{1} << digitBits;
    // The complement in ascending order is the size in descending order.
    const auto digit = [&](const Record& record, std::size_t place) {
        return static_cast<std::size_t>((~std::uint64_t{sizeOf(record)} >> (place * digitBits)) &
                                        (radix - 1));
    };
    // A list long enough to overflow these counts would not fit in memory.
    std::array<std::array<std::uint32_t, radix>, digitCount> counts{};
    for (const Record& record : records) {
        for (std::size_t place = 0; place < digitCount; ++place) {
            ++counts[place][digit(record, place)];
        }
    }
    std::vector<Record> sorted(records.size());
    for (std::size_t place = 0; place < digitCount; ++place) {
        auto& count = counts[place];
        // Sizes of one magnitude share their high digits: those places need no pass.
        if (records.empty() || count[digit(records.front(), place)] == records.size()) {
            continue;
        }
        std::uint32_t start = 0;
        for (std::uint32_t& slot : count) {
            start += std::exchange(slot, start);
        }
        for (const Record& record : records) {
            sorted[count[digit(record, place)]++] = record;
        }
        records.swap(sorted);
    }
}

} // namespace sorvane::OldFileSelection
