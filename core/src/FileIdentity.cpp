#include <sorvane/core/FileIdentity.h>
#include <sorvane/core/UniqueFd.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string_view>

namespace sorvane {
namespace {

constexpr unsigned int identityMask = STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME;

// Saturated beyond about the year 2262: a file may claim any time, and an overflow is undefined.
std::int64_t nanoseconds(const struct statx_timestamp& timestamp) {
    constexpr std::int64_t perSecond = 1'000'000'000;
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / perSecond - 1;
    const std::int64_t seconds = std::clamp<std::int64_t>(timestamp.tv_sec, -limit, limit);
    return seconds * perSecond + timestamp.tv_nsec;
}

// The milliseconds a scan records for a time: whole milliseconds since 1970, 0 before it.
std::uint64_t scannedMilliseconds(std::int64_t ns) {
    return ns < 0 ? 0 : static_cast<std::uint64_t>(ns / 1'000'000);
}

int retryingStatx(int folder, const char* name, int flags, struct statx& status) {
    int result = 0;
    do {
        result = ::statx(folder, name, flags | AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, identityMask, &status);
    } while (result != 0 && errno == EINTR);
    return result;
}

UniqueFd openFolder(int folder, const std::string& name) {
    int fd = -1;
    do {
        // O_NOFOLLOW with O_DIRECTORY: a link on the way fails (ELOOP or ENOTDIR) instead of being
        // entered.
        fd = ::openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return UniqueFd{fd};
}

} // namespace

FileIdentity FileIdentity::from(const struct statx& status) noexcept {
    return {makedev(status.stx_dev_major, status.stx_dev_minor),
            status.stx_ino,
            static_cast<std::uint32_t>(status.stx_mode & S_IFMT),
            status.stx_size,
            nanoseconds(status.stx_mtime),
            nanoseconds(status.stx_ctime)};
}

std::optional<FileIdentity> FileIdentity::at(const std::string& path) {
    if (!path.starts_with('/')) {
        return std::nullopt;
    }
    // Each folder on the way is entered from the one before it, never through a link.
    UniqueFd folder = openFolder(AT_FDCWD, "/");
    std::string_view rest{path};
    rest.remove_prefix(std::min(rest.find_first_not_of('/'), rest.size()));
    std::string component;
    for (;;) {
        if (!folder) {
            return std::nullopt;
        }
        const std::size_t end = rest.find('/');
        const std::size_t next =
            end == std::string_view::npos ? std::string_view::npos : rest.find_first_not_of('/', end);
        component.assign(rest.substr(0, end));
        if (next == std::string_view::npos) {
            // The last component (or "/" itself): examined, never followed.
            struct statx status {};
            const int result = component.empty() ? retryingStatx(folder.get(), "", AT_EMPTY_PATH, status)
                                                 : retryingStatx(folder.get(), component.c_str(), 0, status);
            return result == 0 ? std::optional{from(status)} : std::nullopt;
        }
        if (component == "..") {
            // Walking up would undo the check of the folder just entered; callers pass standardised paths.
            return std::nullopt;
        }
        folder = openFolder(folder.get(), component);
        rest.remove_prefix(next);
    }
}

std::optional<FileIdentity> FileIdentity::ofRegularFile(const std::string& path) {
    auto identity = at(path);
    if (identity && !identity->isRegularFile()) {
        return std::nullopt;
    }
    return identity;
}

bool FileIdentity::isRegularFile() const noexcept {
    return type == S_IFREG;
}

bool FileIdentity::isFolder() const noexcept {
    return type == S_IFDIR;
}

bool ScannedState::matches(const FileIdentity& now) const noexcept {
    const bool typeMatches = mode != 0 ? (mode & S_IFMT) == now.type : isFolder == now.isFolder();
    if (!typeMatches || scannedMilliseconds(now.modifiedNs) != mtimeMs) {
        return false;
    }
    return isFolder || size == now.size;
}

} // namespace sorvane
