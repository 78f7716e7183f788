#pragma once
// Which node a path named at one moment, and in which state: the same device, inode, type, size and
// timestamps later mean the item was not rewritten, replaced or restored in between. Everything the
// user is shown and may move to the Trash carries the identity it had when it was read, and moves only
// while its path still names that node.

#include <cstdint>
#include <optional>
#include <string>

struct statx;

namespace sorvane {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t type = 0; // the S_IFMT bits of the mode: regular file, folder, symbolic link, ...
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0; // content modification, nanoseconds since 1970
    // Status change: a rewrite whose modification time was put back (cp -p, rsync -t) still moves it.
    std::int64_t changedNs = 0;

    // From a statx result that holds STATX_TYPE, STATX_INO, STATX_SIZE, STATX_MTIME and STATX_CTIME.
    [[nodiscard]] static FileIdentity from(const struct statx& status) noexcept;

    // The node at the absolute path `path` now. No symbolic link is followed in any component: a
    // folder on the way that is a link (or is missing) gives none, and a last component that is a
    // link gives the link itself. Paths of any length are reached, one folder descriptor at a time.
    // Warning: this is what keeps a swapped folder from redirecting a move; never resolve here.
    [[nodiscard]] static std::optional<FileIdentity> at(const std::string& path);
    // The same, for a regular file only.
    [[nodiscard]] static std::optional<FileIdentity> ofRegularFile(const std::string& path);

    [[nodiscard]] bool isRegularFile() const noexcept;
    [[nodiscard]] bool isFolder() const noexcept;
    // Whether both name one node of one file system (hard links included), whatever its state.
    [[nodiscard]] bool isSameNode(const FileIdentity& other) const noexcept {
        return device == other.device && inode == other.inode;
    }

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// What a scan recorded of an entry (its mode, modification time in milliseconds and, for what is not
// a folder, its size). A folder's size in a scan is its total, so folders compare by type and time.
struct ScannedState {
    std::uint32_t mode = 0; // 0 when the scan gave none: only `isFolder` then tells the type
    bool isFolder = false;
    std::uint64_t size = 0;
    std::uint64_t mtimeMs = 0;

    // Whether `now` is still the entry the scan read.
    [[nodiscard]] bool matches(const FileIdentity& now) const noexcept;

    friend bool operator==(const ScannedState&, const ScannedState&) = default;
};

} // namespace sorvane
