/*
 * Reads a regular file through one descriptor while holding it to a byte limit. Opening checks the
 * type and the size the file has at that moment; reading counts the bytes that really arrive,
 * since a file can grow after the check. A file that does not exist is an empty optional, while
 * the other failures throw a StoredFileError with a reason and a message naming the path.
 */
#include <sorvane/core/Format.h>
#include <sorvane/core/StoredFile.h>

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace sorvane {
namespace {

[[noreturn]] void fail(StoredFileError::Reason reason, const std::filesystem::path& path,
                       const std::string& why) {
    throw StoredFileError{reason, "Could not read \u201c" + path.string() + "\u201d: " + why + "."};
}

[[noreturn]] void failSystem(const std::filesystem::path& path, int error) {
    fail(StoredFileError::Reason::systemError, path, std::system_category().message(error));
}

[[noreturn]] void failTooLarge(const std::filesystem::path& path, std::uint64_t maxBytes) {
    fail(StoredFileError::Reason::tooLarge, path, "it is larger than " + formatByteCount(maxBytes));
}

} // namespace

std::optional<StoredFile> StoredFile::open(const std::filesystem::path& path, std::uint64_t maxBytes) {
    // O_NONBLOCK: opening a FIFO waits for a writer otherwise. It changes nothing for regular files.
    UniqueFd fd{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (!fd) {
        // Only a missing file is an ordinary answer; a denied permission, for instance, throws.
        if (errno == ENOENT) {
            return std::nullopt;
        }
        failSystem(path, errno);
    }
    struct stat status {};
    // The open descriptor is asked, not the path, so the checks concern the very file that is read
    // even if the path is replaced meanwhile.
    if (::fstat(fd.get(), &status) != 0) {
        failSystem(path, errno);
    }
    if (!S_ISREG(status.st_mode)) {
        fail(StoredFileError::Reason::notRegularFile, path, "it is not a regular file");
    }
    const auto size = static_cast<std::uint64_t>(std::max<off_t>(status.st_size, 0));
    if (size > maxBytes) {
        failTooLarge(path, maxBytes);
    }
    return StoredFile{std::move(fd), path, size, maxBytes};
}

std::optional<std::string> StoredFile::readAll(const std::filesystem::path& path, std::uint64_t maxBytes) {
    std::optional<StoredFile> file = open(path, maxBytes);
    if (!file) {
        return std::nullopt;
    }
    std::string content;
    constexpr std::size_t chunk = std::size_t{64} << 10U;
    // The spare chunk leaves room for the final read that returns 0, so a file that keeps its size
    // needs no second allocation.
    content.resize(static_cast<std::size_t>(file->size()) + chunk);
    std::size_t filled = 0;
    while (true) {
        // Reached when the file has grown. There must be room left, because a read with no
        // capacity returns 0 and would pass for the end.
        if (content.size() - filled < chunk) {
            content.resize(content.size() * 2);
        }
        const std::size_t count = file->read(content.data() + filled, content.size() - filled);
        if (count == 0) {
            break;
        }
        filled += count;
    }
    content.resize(filled);
    return content;
}

// With a limit of 10 and 10 bytes consumed, one more byte is asked for: 0 back means the end, 1
// back makes 11 and throws.
std::size_t StoredFile::read(char* buffer, std::size_t capacity) {
    // One byte past the bound is asked for, so that reaching the bound exactly is no error.
    const std::uint64_t allowed = maxBytes_ - consumed_ + 1;
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(capacity, allowed));
    while (true) {
        const ssize_t count = ::read(fd_.get(), buffer, wanted);
        if (count >= 0) {
            consumed_ += static_cast<std::uint64_t>(count);
            if (consumed_ > maxBytes_) {
                failTooLarge(path_, maxBytes_);
            }
            return static_cast<std::size_t>(count);
        }
        // A signal that interrupts the call before any data arrives is no failure, so the read is
        // repeated.
        if (errno != EINTR) {
            failSystem(path_, errno);
        }
    }
}

} // namespace sorvane
