#pragma once
// Sorts a long list on several threads: slices sorted side by side, then merged pairwise, each round
// of merges side by side too. The order is std::sort's by operator<; equal items keep no order.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <thread>
#include <vector>

namespace sorvane {

template <class T> void parallelSort(std::vector<T>& items, std::size_t threads) {
    // Below this a slice is not worth a thread.
    constexpr std::size_t smallestSlice = 16'384;
    const std::size_t slices =
        std::bit_floor(std::clamp<std::size_t>(items.size() / smallestSlice, 1, threads));
    if (slices == 1) {
        std::ranges::sort(items);
        return;
    }
    std::vector<std::ptrdiff_t> bounds(slices + 1);
    for (std::size_t slice = 0; slice <= slices; ++slice) {
        bounds[slice] = static_cast<std::ptrdiff_t>(items.size() * slice / slices);
    }
    const auto at = [&](std::size_t slice) { return items.begin() + bounds[slice]; };
    {
        std::vector<std::jthread> sorters;
        for (std::size_t slice = 0; slice < slices; ++slice) {
            sorters.emplace_back([&, slice] { std::sort(at(slice), at(slice + 1)); });
        }
    }
    for (std::size_t width = 1; width < slices; width *= 2) {
        std::vector<std::jthread> mergers;
        for (std::size_t first = 0; first + width < slices; first += 2 * width) {
            mergers.emplace_back([&, first, width] {
                std::inplace_merge(at(first), at(first + width), at(first + 2 * width));
            });
        }
    }
}

} // namespace sorvane
