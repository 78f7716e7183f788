#pragma once
// One set of byte-for-byte identical files: the keeper first, then the other copies.

#include <sorvane/services/DuplicateFile.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sorvane {

struct DuplicateGroup {
    std::string id;         // SHA-256 of the content, 64 lower-case hexadecimal digits
    std::uint64_t size = 0; // bytes of one copy
    std::vector<DuplicateFile> files;

    // The bytes freed by keeping one copy.
    [[nodiscard]] std::uint64_t wastedBytes() const noexcept {
        return files.size() < 2 ? 0 : size * (files.size() - 1);
    }

    friend bool operator==(const DuplicateGroup&, const DuplicateGroup&) = default;
};

} // namespace sorvane
