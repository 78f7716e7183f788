#pragma once
// Opens and examines paths of any length. The kernel refuses a path of PATH_MAX bytes or more
// (ENAMETOOLONG), so such a path is reached from folder descriptors, a piece under the limit at a
// time; shorter paths go to the kernel in one call.

#include <sorvane/core/UniqueFd.h>

#include <optional>
#include <string>

namespace sorvane::longpath {

// The folder holding the last name of a path, for the *at calls (fstatat, faccessat, openat) on that
// name. Folders on the way are resolved as the kernel resolves them in a short path.
struct ParentFolder {
    UniqueFd folder;  // invalid for a path without "/": the name is then relative to the current folder
    std::string name; // "." for a path that ends in "/" (the root itself)

    [[nodiscard]] int fd() const noexcept;
};

// The parent of `path` opened (O_PATH), whatever the length; none (errno set) when a folder on the way
// cannot be opened.
[[nodiscard]] std::optional<ParentFolder> parentFolder(const std::string& path);
// open(path, flags) for a path of any length; an invalid descriptor (errno set) on failure.
[[nodiscard]] UniqueFd open(const std::string& path, int flags);

} // namespace sorvane::longpath
