#pragma once
// One file of a set of byte-for-byte identical files.

#include <sorvane/core/Date.h>
#include <sorvane/core/FileCategory.h>
#include <sorvane/core/FileIdentity.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

struct DuplicateFile {
    std::string path; // full path as the walk produced it; the identity
    std::uint64_t size = 0;
    // Bytes the file takes on disk (st_blocks * 512): what going frees, which for a sparse file is far
    // less than its size.
    std::uint64_t allocated = 0;
    FileCategory category = FileCategory::other;
    Date modifiedAt = distantPast; // distantPast when the file system gives none
    Date createdAt = distantPast;  // distantPast when the file system gives none
    bool isKeeper = false;         // the one file of its group that is kept
    std::uint32_t linkCount = 1;   // names the file has on its file system, inside the folders or not
    // The file as it was when it was hashed: a keeper that no longer matches it must be checked
    // again before its copies may go.
    FileIdentity identity;
    // The file's other names (hard links) inside the searched folders, in walk order. They keep its
    // bytes on disk while any of them stays.
    std::vector<std::string> otherNames;

    // Whether moving `path` alone frees the file's bytes: no other name holds them.
    [[nodiscard]] bool isOnlyName() const noexcept { return otherNames.empty() && linkCount <= 1; }

    [[nodiscard]] const std::string& id() const noexcept { return path; }
    // The last path component, a view into `path` (a result may hold hundreds of thousands of files,
    // so the name is not stored twice).
    [[nodiscard]] std::string_view name() const noexcept {
        return std::string_view{path}.substr(path.rfind('/') + 1);
    }

    friend bool operator==(const DuplicateFile&, const DuplicateFile&) = default;
};

} // namespace sorvane
