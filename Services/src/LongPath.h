#pragma once
// Opens and examines paths of any length. The kernel refuses a path of PATH_MAX bytes or more
// (ENAMETOOLONG), so such a path is reached from folder descriptors, a piece under the limit at a
// time; shorter paths go to the kernel in one call.

#include <sorvane/core/UniqueFd.h>

#include <string>

struct statx;

namespace sorvane::longpath {

// open(path, flags) for a path of any length; an invalid descriptor (errno set) on failure.
[[nodiscard]] UniqueFd open(const std::string& path, int flags);
// statx(AT_FDCWD, path, flags, mask) for a path of any length; 0 or -1 (errno set).
[[nodiscard]] int statx(const std::string& path, int flags, unsigned int mask, struct statx& status);

} // namespace sorvane::longpath
