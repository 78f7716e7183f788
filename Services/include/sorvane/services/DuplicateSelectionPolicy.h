#pragma once
// The rules by which the user re-chooses the keeper of every duplicate set at once.

#include <sorvane/core/RawValueEnum.h>
#include <sorvane/services/DuplicateFile.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace sorvane {

enum class DuplicateSelectionPolicy {
    bestName,     // a copy whose name carries no copy or number suffix ("report (1).pdf", "IMG_0042.jpg")
    oldest,       // the copy created first
    newest,       // the copy modified last
    shortestPath, // the copy with the shortest path
};

// The raw values are the titles the picker shows.
template <> struct RawValues<DuplicateSelectionPolicy> {
    static constexpr std::array<std::pair<DuplicateSelectionPolicy, std::string_view>, 4> table{{
        {DuplicateSelectionPolicy::bestName, "Best name"},
        {DuplicateSelectionPolicy::oldest, "Oldest"},
        {DuplicateSelectionPolicy::newest, "Newest"},
        {DuplicateSelectionPolicy::shortestPath, "Shortest path"},
    }};
};

// The index of the file to keep under the policy: the first after a stable sort by the policy's order,
// ties broken by the shorter path, then the smaller path. `isKeeper` is not read. None for an empty
// list. An index, not a file: choosing for every set of a large result must not copy its files.
[[nodiscard]] std::optional<std::size_t> keeperIndex(DuplicateSelectionPolicy policy,
                                                     const std::vector<DuplicateFile>& files);

// Whether a file name ends in a copy or number suffix before its final extension.
[[nodiscard]] bool hasCopySuffix(std::string_view name);

} // namespace sorvane
