#pragma once
// A file of a scan's largest-files list, named after the last component of its path, as large on disk
// as it is long.

#include <cstdint>
#include <sorvane/core/FileEntry.h>
#include <string>

namespace sorvane::testsupport {

inline FileEntry largestFile(const std::string& path, std::uint64_t size) {
    FileEntry entry;
    entry.path = path;
    entry.name = path.substr(path.rfind('/') + 1);
    entry.size = size;
    entry.allocated = size;
    return entry;
}

} // namespace sorvane::testsupport
