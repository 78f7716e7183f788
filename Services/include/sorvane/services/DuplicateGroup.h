#pragma once
// One set of byte-for-byte identical files: the keeper first, then the other copies.

#include <sorvane/services/DuplicateFile.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace sorvane {

struct DuplicateGroup {
    std::string id;         // SHA-256 of the content, 64 lower-case hexadecimal digits
    std::uint64_t size = 0; // bytes of one copy
    std::vector<DuplicateFile> files;

    // The bytes freed by keeping the keeper and moving the other copies: what each copy takes on disk.
    // A copy whose file has other names frees nothing: its bytes stay on disk under them.
    [[nodiscard]] std::uint64_t wastedBytes() const noexcept {
        std::uint64_t freed = 0;
        for (const auto& file : files) {
            freed += !file.isKeeper && file.isOnlyName() ? file.allocated : 0;
        }
        return freed;
    }

    // The bytes freed by moving the copies in `moving`: a copy counts, with what it takes on disk, only
    // when all its names go.
    [[nodiscard]] std::uint64_t freedBytes(const std::unordered_set<std::string>& moving) const {
        std::uint64_t freed = 0;
        for (const auto& file : files) {
            freed += freedBytes(file, moving);
        }
        return freed;
    }
    // What moving `file`, one of this group's copies, frees along with the rest of `moving`.
    [[nodiscard]] std::uint64_t freedBytes(const DuplicateFile& file,
                                           const std::unordered_set<std::string>& moving) const {
        const bool allNamesGo =
            moving.contains(file.path) && file.linkCount <= 1 + file.otherNames.size() &&
            std::ranges::all_of(file.otherNames, [&](const auto& name) { return moving.contains(name); });
        return !file.isKeeper && allNamesGo ? file.allocated : 0;
    }

    friend bool operator==(const DuplicateGroup&, const DuplicateGroup&) = default;
};

} // namespace sorvane
