#pragma once
// What files take on disk, taken from the file system as the figures of what a move frees count it,
// and sparse files that claim far more than they take.

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace sorvane::testsupport {

// The bytes of the blocks allocated to the file at `path` (st_blocks counts 512-byte units).
[[nodiscard]] inline std::uint64_t bytesOnDisk(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        throw std::runtime_error{"cannot stat " + path.string()};
    }
    return static_cast<std::uint64_t>(status.st_blocks) * 512;
}

// A file of `size` bytes that is one hole after `head`: of it only the blocks of `head` are allocated.
inline void makeSparseFile(const std::filesystem::path& path, std::uint64_t size,
                           std::string_view head = {}) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool sized = file >= 0 && ::ftruncate(file, static_cast<off_t>(size)) == 0 &&
                       ::pwrite(file, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size());
    if (file >= 0) {
        ::close(file);
    }
    if (!sized) {
        throw std::runtime_error{"cannot make the sparse file " + path.string()};
    }
}

} // namespace sorvane::testsupport
