#pragma once
// Adding up the sizes of places that may hold one another: a folder's size already includes what
// lies inside it, and one place may be offered more than once.

#include <cstdint>
#include <string_view>
#include <vector>

namespace sorvane {

struct SizedPath {
    std::string_view path;
    std::uint64_t size = 0;
};

// The sum of the sizes with each place counted once: an entry whose path is, or lies below (by whole
// components), the path of another entry adds nothing. Of entries with the same path the first counts.
// Paths are compared as `paths::standardized` gives them. O(n log n).
[[nodiscard]] std::uint64_t totalWithoutOverlap(std::vector<SizedPath> entries);

} // namespace sorvane
