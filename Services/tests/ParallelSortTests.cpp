/*
 * Sorts random pairs with `parallelSort` for several lengths and thread counts and compares the
 * outcome with that of `std::ranges::sort` on a copy.
 */
#include "../src/ParallelSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace sorvane {
namespace {

// Lengths around the slices' boundaries and merges of unequal slices; values repeat, as sizes do.
TEST(ParallelSort, SortsAsStdSortDoes) {
    const std::pair<std::size_t, std::size_t> cases[] = {
        {0, 16},
        {1, 16},
        {16'383, 16},
        {2 * 16'384 + 1, 16},
        {5 * 16'384 + 7, 16},
        {16 * 16'384 + 3, 16},
        {100'000, 1},
        {100'000, 3},
    };
    // The fixed seed gives the same items in each run, so a failure can be repeated.
    std::mt19937_64 random{42};
    for (const auto& [length, threads] : cases) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> items(length);
        for (auto& item : items) {
            // With 1000 possible first values, 100,000 items share each about a hundred times. The
            // second value then decides, so ties are compared too.
            item = {static_cast<std::uint32_t>(random() % 1000), static_cast<std::uint32_t>(random())};
        }
        auto expected = items;
        std::ranges::sort(expected);
        parallelSort(items, threads);
        EXPECT_EQ(items, expected) << length << " items on " << threads << " threads";
    }
}

} // namespace
} // namespace sorvane
