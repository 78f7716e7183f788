#pragma once
// One file of a set of byte-for-byte identical files.

#include <sorvane/core/Date.h>
#include <sorvane/core/FileCategory.h>

#include <cstdint>
#include <string>

namespace sorvane {

struct DuplicateFile {
    std::string name; // last path component
    std::string path; // full path as the walk produced it; the identity
    std::uint64_t size = 0;
    FileCategory category = FileCategory::other;
    Date modifiedAt = distantPast; // distantPast when the file system gives none
    Date createdAt = distantPast;  // distantPast when the file system gives none
    bool isKeeper = false;         // the one file of its group that is kept

    [[nodiscard]] const std::string& id() const noexcept { return path; }

    friend bool operator==(const DuplicateFile&, const DuplicateFile&) = default;
};

} // namespace sorvane
