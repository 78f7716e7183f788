#include <sorvane/core/UniqueFd.h>

#include "DuplicateFileHasher.h"
#include <sorvane/core/LongPath.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <span>
#include <string_view>

namespace sorvane {
namespace {

// Whether the open file is still the one `expected` describes.
bool isStill(int fd, const FileIdentity& expected) {
    struct statx status {};
    constexpr unsigned int mask = STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME;
    return ::statx(fd, "", AT_EMPTY_PATH, mask, &status) == 0 && FileIdentity::from(status) == expected;
}

// One read at `offset`; negative on error.
ssize_t readAt(int fd, std::byte* buffer, std::size_t length, std::uint64_t offset) {
    for (;;) {
        const ssize_t count = ::pread(fd, buffer, length, static_cast<off_t>(offset));
        if (count >= 0 || errno != EINTR) {
            return count;
        }
    }
}

} // namespace

// Never blocks and never follows a link: a path that became a FIFO, a device or a symbolic link since
// the walk is refused rather than opened for reading. Reading every file leaves its access time alone
// where the system lets us (files we own), so hashing does not make old files look recently used.
UniqueFd DuplicateFileHasher::openRegularFile(Location file) {
    // Files come folder by folder: each is opened by its name from its folder's descriptor, which
    // spares the kernel the whole path and reaches paths longer than PATH_MAX.
    const std::string_view folder = file.folder.empty() ? std::string_view{"/"} : file.folder;
    if (!folder_ || folder != folderPath_) {
        folderPath_.assign(folder);
        folder_ = longpath::open(folderPath_, O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (!folder_) {
            folderPath_.clear();
            return {};
        }
    }
    const char* name = file.name;
    constexpr int flags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    UniqueFd fd{::openat(folder_.get(), name, flags | O_NOATIME)};
    if (!fd && errno == EPERM) {
        fd.reset(::openat(folder_.get(), name, flags));
    }
    struct stat status {};
    if (!fd || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    return fd;
}

std::optional<DuplicateFileHasher::Location> DuplicateFileHasher::locate(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return std::nullopt;
    }
    return Location{std::string_view{path}.substr(0, slash), path.c_str() + slash + 1};
}

DuplicateFileHasher::DuplicateFileHasher()
    : buffer_(std::make_unique_for_overwrite<std::byte[]>(std::max<std::size_t>(fullChunk, quickWindow))) {}

std::optional<Sha1Digest> DuplicateFileHasher::quickHash(Location file, std::uint64_t size) {
    const UniqueFd fd = openRegularFile(file);
    if (!fd || !sha1_.begin()) {
        return std::nullopt;
    }
    const auto feedWindow = [&](std::uint64_t offset) {
        const ssize_t count = readAt(fd.get(), buffer_.get(), quickWindow, offset);
        return count >= 0 && sha1_.update(std::span{buffer_.get(), static_cast<std::size_t>(count)});
    };
    if (!feedWindow(0) || (size > quickWindow && !feedWindow(size - quickWindow))) {
        return std::nullopt;
    }
    Sha1Digest digest{};
    if (!sha1_.finish(digest)) {
        return std::nullopt;
    }
    return digest;
}

std::optional<Sha256Digest> DuplicateFileHasher::fullHash(Location file, std::uint64_t size,
                                                          const std::stop_token& stop,
                                                          const FileIdentity* expected) {
    const UniqueFd fd = openRegularFile(file);
    if (!fd || !sha256_.begin()) {
        return std::nullopt;
    }
    if (size > fullChunk) {
        ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    std::uint64_t offset = 0;
    for (;;) {
        if (stop.stop_requested()) {
            return std::nullopt;
        }
        // One byte more than is left, so that growth since the walk shows without reading it all.
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(fullChunk, size - offset + 1));
        const ssize_t count = readAt(fd.get(), buffer_.get(), wanted, offset);
        if (count < 0) {
            return std::nullopt;
        }
        offset += static_cast<std::uint64_t>(count);
        if (offset > size || !sha256_.update(std::span{buffer_.get(), static_cast<std::size_t>(count)})) {
            return std::nullopt;
        }
        // A short read of a regular file is its end; a read that fell short early leaves `offset`
        // below `size`, and the file is given no hash.
        if (static_cast<std::size_t>(count) < wanted) {
            break;
        }
    }
    Sha256Digest digest{};
    if (offset != size || !sha256_.finish(digest) || (expected && !isStill(fd.get(), *expected))) {
        return std::nullopt;
    }
    return digest;
}

} // namespace sorvane
