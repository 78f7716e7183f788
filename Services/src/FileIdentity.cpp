/*
 * Reduces the kernel's statx record of a regular file to a comparable identity: device, inode,
 * size, and modification and change times in nanoseconds. A path is looked up first, and its
 * record then goes through the same conversion that callers already holding one use.
 */
#include <sorvane/services/FileIdentity.h>

#include "LongPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <limits>

namespace sorvane {
namespace {

// Saturated beyond about the year 2262: a file may claim any time, and an overflow is undefined.
std::int64_t nanoseconds(const struct statx_timestamp& timestamp) {
    constexpr std::int64_t perSecond = 1'000'000'000;
    // One second below the largest whole second leaves room for the nanoseconds: 9223372035 s plus
    // 999999999 ns still fits in 64 bits.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / perSecond - 1;
    const std::int64_t seconds = std::clamp<std::int64_t>(timestamp.tv_sec, -limit, limit);
    return seconds * perSecond + timestamp.tv_nsec;
}

} // namespace

FileIdentity FileIdentity::from(const struct statx& status) noexcept {
    return {makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino, status.stx_size,
            nanoseconds(status.stx_mtime), nanoseconds(status.stx_ctime)};
}

std::optional<FileIdentity> FileIdentity::of(const std::string& path) {
    struct statx status {};
    constexpr unsigned int mask = STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME;
    // With AT_SYMLINK_NOFOLLOW a link is examined itself, fails the regular-file test and gives no
    // identity, even when its target is a file.
    if (longpath::statx(path, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, mask, status) != 0 ||
        !S_ISREG(status.stx_mode)) {
        return std::nullopt;
    }
    return from(status);
}

} // namespace sorvane
