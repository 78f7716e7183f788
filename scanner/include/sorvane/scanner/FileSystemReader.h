#pragma once
// The one seam between the walk and the platform: open folders relative to open folders, list their
// names, and look at one entry without following it. The Linux reader uses openat, getdents64 and
// statx; tests use fakes. Every call reports failure as a negative errno value.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace sorvane::scanner {

enum class EntryKind : std::uint8_t { file, folder, symbolicLink, special };

// What the walk needs of one entry. Sizes are in bytes; times in milliseconds since 1970.
struct EntryStatus {
    EntryKind kind = EntryKind::file;
    std::uint64_t size = 0;
    std::uint64_t allocated = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t linkCount = 1;
    std::uint64_t mtimeMs = 0;
    std::uint64_t birthtimeMs = 0; // the modification time when the file system keeps no birth time
    std::uint64_t atimeMs = 0;
    std::uint32_t mode = 0;
    std::uint32_t uid = 0;
    bool isMountRoot = false; // the root of a mount, also of a bind mount of the same device
};

// Names of one folder, NUL-terminated and packed in one buffer; readNames appends to it.
class NameBatch {
public:
    struct Name {
        std::uint32_t offset;
        std::uint32_t length;
        std::uint64_t inode;
    };

    void clear() noexcept {
        used_ = 0;
        names_.clear();
    }
    [[nodiscard]] std::size_t size() const noexcept { return names_.size(); }
    [[nodiscard]] std::string_view name(std::size_t index) const noexcept {
        return {bytes_.get() + names_[index].offset, names_[index].length};
    }
    // NUL-terminated, for system calls.
    [[nodiscard]] const char* cName(std::size_t index) const noexcept {
        return bytes_.get() + names_[index].offset;
    }
    [[nodiscard]] std::uint64_t inode(std::size_t index) const noexcept { return names_[index].inode; }
    [[nodiscard]] std::vector<Name>& names() noexcept { return names_; }

    // Empties the batch and frees its buffer when it has grown beyond `capacity` bytes.
    void trim(std::size_t capacity) noexcept {
        clear();
        if (capacity_ > capacity) {
            bytes_.reset();
            capacity_ = 0;
            names_ = {};
        }
    }
    // Copies a name in (for fakes).
    void add(std::string_view name, std::uint64_t inode);

    // For a reader that lists straight into the buffer: `bytes` of uninitialised room, 8-byte aligned,
    // at offset rawEnd(); commitRaw keeps the first `used` of them. Names then point into that room.
    [[nodiscard]] char* reserveRaw(std::size_t bytes);
    void commitRaw(std::size_t used) noexcept { used_ += used; }
    [[nodiscard]] std::size_t rawEnd() const noexcept { return used_; }
    void addListed(std::size_t offset, std::size_t length, std::uint64_t inode) {
        names_.push_back({static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length), inode});
    }

private:
    // Deliberately not a vector: growing it must not zero the large listing buffer on every folder.
    std::unique_ptr<char[]> bytes_;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
    std::vector<Name> names_;
};

class FileSystemReader {
public:
    virtual ~FileSystemReader() = default;

    // Opens the scan's target; the one place where a symbolic link is followed, because the user named it.
    [[nodiscard]] virtual int openTarget(const char* path) = 0;
    // Opens the folder `name` inside the open folder `parent`, never following a symbolic link and
    // never blocking on a FIFO or device that has taken the folder's place.
    [[nodiscard]] virtual int openFolder(int parent, const char* name) = 0;
    virtual void closeFolder(int folder) noexcept = 0;
    // Appends the next names of `folder` to `batch` ("." and ".." left out): a positive value while the
    // listing goes on, 0 at its end.
    [[nodiscard]] virtual int readNames(int folder, NameBatch& batch) = 0;
    // Looks at `name` inside `folder` without following it or triggering an automount.
    [[nodiscard]] virtual int status(int folder, const char* name, EntryStatus& out) = 0;
    // Looks at the open folder itself.
    [[nodiscard]] virtual int folderStatus(int folder, EntryStatus& out) = 0;
};

} // namespace sorvane::scanner
