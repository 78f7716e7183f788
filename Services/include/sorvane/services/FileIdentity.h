#pragma once
// Which file a path named at one moment, and in which state: the same device, inode, size and
// timestamps later mean the file was not rewritten, replaced or restored in between.

#include <cstdint>
#include <optional>
#include <string>

struct statx;

namespace sorvane {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0; // content modification, nanoseconds since 1970
    // Status change: a rewrite whose modification time was put back (cp -p, rsync -t) still moves it.
    std::int64_t changedNs = 0;

    // From a statx result that holds STATX_INO, STATX_SIZE, STATX_MTIME and STATX_CTIME.
    [[nodiscard]] static FileIdentity from(const struct statx& status) noexcept;
    // The regular file at `path` now (a symbolic link is not followed); none when there is none.
    // Paths longer than PATH_MAX are reached too.
    [[nodiscard]] static std::optional<FileIdentity> of(const std::string& path);

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

} // namespace sorvane
