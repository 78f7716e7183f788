/*
 * Opens and lists folders and reads entry status through direct Linux calls, handing a failed
 * system call back as a negative errno. A descriptor from openTarget or openFolder is the starting
 * point for lookups by name, and stays open until the caller passes it to closeFolder. Names
 * gather in a NameBatch over repeated readNames calls, and status then describes one of them
 * relative to the same descriptor.
 */
#include <sorvane/scanner/LinuxFileSystemReader.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace sorvane::scanner {
namespace {

// Only what the walk reads: asking for less lets network and FUSE file systems answer sooner.
constexpr unsigned statusFields = STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_UID | STATX_ATIME |
                                  STATX_MTIME | STATX_INO | STATX_SIZE | STATX_BLOCKS | STATX_BTIME;
// Large enough that most folders are listed in one call.
constexpr std::size_t listingBufferSize = 64 * 1024;

std::uint64_t milliseconds(const struct statx_timestamp& time) noexcept {
    // Times before 1970 become 0, since the result is unsigned. Otherwise 1 s and 500,000,000 ns
    // give 1500.
    if (time.tv_sec < 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(time.tv_sec) * 1000U + time.tv_nsec / 1'000'000U;
}

EntryKind kindOf(std::uint16_t mode) noexcept {
    switch (mode & S_IFMT) {
    case S_IFREG:
        return EntryKind::file;
    case S_IFDIR:
        return EntryKind::folder;
    case S_IFLNK:
        return EntryKind::symbolicLink;
    default:
        return EntryKind::special;
    }
}

void fill(const struct statx& raw, EntryStatus& out) noexcept {
    out.kind = kindOf(raw.stx_mode);
    out.size = raw.stx_size;
    // statx counts blocks in units of 512 bytes whatever the file system's own block size, so 8
    // blocks are 4096 bytes.
    out.allocated = raw.stx_blocks * 512U;
    out.device = makedev(raw.stx_dev_major, raw.stx_dev_minor);
    out.inode = raw.stx_ino;
    out.linkCount = raw.stx_nlink;
    out.mtimeMs = milliseconds(raw.stx_mtime);
    // Some file systems keep no creation time; the mask tells whether the field was filled, and
    // the modification time stands in when it was not.
    out.birthtimeMs = (raw.stx_mask & STATX_BTIME) != 0 ? milliseconds(raw.stx_btime) : out.mtimeMs;
    out.atimeMs = milliseconds(raw.stx_atime);
    out.mode = raw.stx_mode;
    out.uid = raw.stx_uid;
    // An attribute bit means something only when its mask bit is set; without it the entry counts
    // as no mount root.
    out.isMountRoot = (raw.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
                      (raw.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}

int statusAt(int folder, const char* name, int flags, EntryStatus& out) noexcept {
    struct statx raw {};
    // A symbolic link is described itself, not its target, and looking at an automount point does
    // not mount it. A call interrupted by a signal is repeated.
    while (::statx(folder, name, flags | AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, statusFields, &raw) != 0) {
        if (errno != EINTR) {
            return -errno;
        }
    }
    fill(raw, out);
    return 0;
}

int openAt(int folder, const char* name, int flags) noexcept {
    for (;;) {
        // O_DIRECTORY makes the open fail on anything but a folder, and O_CLOEXEC keeps the
        // descriptor out of programs this process starts.
        const int fd =
            ::openat(folder, name, flags | O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EINTR) {
            return -errno;
        }
    }
}

} // namespace

int LinuxFileSystemReader::openTarget(const char* path) {
    // The target itself may be a symbolic link, which is followed here but not in openFolder.
    return openAt(AT_FDCWD, path, 0);
}

int LinuxFileSystemReader::openFolder(int parent, const char* name) {
    // A folder replaced by a symbolic link since it was listed fails to open instead of leading
    // the walk elsewhere.
    return openAt(parent, name, O_NOFOLLOW);
}

void LinuxFileSystemReader::closeFolder(int folder) noexcept {
    ::close(folder);
}

int LinuxFileSystemReader::readNames(int folder, NameBatch& batch) {
    char* room = batch.reserveRaw(listingBufferSize);
    // Taken after reserveRaw, which can move the end of the used bytes up to an aligned position.
    const std::size_t base = batch.rawEnd();
    ssize_t read = 0;
    do {
        read = ::getdents64(folder, room, listingBufferSize);
    } while (read < 0 && errno == EINTR);
    if (read < 0) {
        return -errno;
    }
    int added = 0;
    const auto length = static_cast<std::size_t>(read);
    for (std::size_t at = 0; at < length;) {
        unsigned short recordLength = 0;
        std::uint64_t inode = 0;
        std::memcpy(&recordLength, room + at + offsetof(struct dirent64, d_reclen), sizeof recordLength);
        std::memcpy(&inode, room + at + offsetof(struct dirent64, d_ino), sizeof inode);
        const std::size_t nameOffset = at + offsetof(struct dirent64, d_name);
        const char* name = room + nameOffset;
        // The record length includes padding after the name, so the name is measured up to its
        // terminator, within the record.
        const std::size_t nameLength = ::strnlen(name, recordLength - offsetof(struct dirent64, d_name));
        const bool dots = name[0] == '.' && (nameLength == 1 || (nameLength == 2 && name[1] == '.'));
        if (!dots) {
            // The name stays where the kernel wrote it and is recorded by offset, because a later
            // reserveRaw may move the buffer.
            batch.addListed(base + nameOffset, nameLength, inode);
            ++added;
        }
        at += recordLength;
    }
    batch.commitRaw(length);
    // A listing of only "." and ".." is not its end: the caller reads again until a call returns 0.
    return read == 0 ? 0 : (added == 0 ? 1 : added);
}

int LinuxFileSystemReader::status(int folder, const char* name, EntryStatus& out) {
    return statusAt(folder, name, 0, out);
}

int LinuxFileSystemReader::folderStatus(int folder, EntryStatus& out) {
    // With AT_EMPTY_PATH an empty name makes statx describe the open descriptor itself, so no path
    // is looked up again.
    return statusAt(folder, "", AT_EMPTY_PATH, out);
}

} // namespace sorvane::scanner
