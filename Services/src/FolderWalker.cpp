#include "FolderWalker.h"
#include <sorvane/core/LongPath.h>

#include <sorvane/core/PackageExtensions.h>
#include <sorvane/core/Paths.h>
#include <sorvane/core/Text.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstddef>

namespace sorvane::folderwalk {
namespace {

constexpr std::size_t direntBufferSize = std::size_t{64} * 1024;
// Hashing and walking from page cache scale to about this many threads; beyond, the kernel's
// per-process locks (the descriptor table) take back what more threads would gain.
constexpr std::size_t maximumWorkerThreads = 16;

EntryType typeFromMode(mode_t mode) {
    if (S_ISDIR(mode)) {
        return EntryType::directory;
    }
    if (S_ISREG(mode)) {
        return EntryType::regularFile;
    }
    if (S_ISLNK(mode)) {
        return EntryType::symbolicLink;
    }
    return EntryType::other;
}

// The entry's type from the listing, or from the file system when the listing does not say.
EntryType resolveType(unsigned char direntType, int directoryFd, const char* name) {
    switch (direntType) {
    case DT_DIR:
        return EntryType::directory;
    case DT_REG:
        return EntryType::regularFile;
    case DT_LNK:
        return EntryType::symbolicLink;
    case DT_UNKNOWN: {
        struct stat status {};
        if (::fstatat(directoryFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            return EntryType::other;
        }
        return typeFromMode(status.st_mode);
    }
    default:
        return EntryType::other;
    }
}

} // namespace

std::string Entry::path() const {
    // Sized exactly: a walk may keep hundreds of thousands of these.
    std::string_view folder = folderPath;
    while (!folder.empty() && folder.back() == '/') {
        folder.remove_suffix(1);
    }
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder).append(1, '/').append(name);
    return path;
}

bool FolderListing::read(const std::string& path, bool isRoot) {
    // O_NOFOLLOW below the root: a folder swapped for a link since it was listed is not entered.
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (isRoot ? 0 : O_NOFOLLOW);
    fd_ = longpath::open(path, flags);
    path_ = path;
    names_.clear();
    entries_.clear();
    if (!fd_) {
        return false;
    }
    if (!buffer_) {
        buffer_ = std::make_unique_for_overwrite<char[]>(direntBufferSize);
    }
    for (;;) {
        const ssize_t length = ::getdents64(fd_.get(), buffer_.get(), direntBufferSize);
        if (length < 0 && errno == EINTR) {
            continue;
        }
        if (length <= 0) {
            return true; // the end of the folder, or an error: what was read is listed
        }
        for (ssize_t offset = 0; offset < length;) {
            const auto* record = reinterpret_cast<const dirent64*>(buffer_.get() + offset);
            offset += record->d_reclen;
            const std::string_view name{record->d_name};
            if (name == "." || name == "..") {
                continue;
            }
            entries_.push_back({static_cast<std::uint32_t>(names_.size()),
                                static_cast<std::uint32_t>(name.size()), record->d_type});
            names_.append(name);
            names_.push_back('\0');
        }
    }
}

void FolderListing::forEach(const std::function<void(const Entry&)>& visitor) const {
    for (const Listed& listed : entries_) {
        Entry entry;
        entry.directoryFd = fd_.get();
        entry.relativeName = names_.c_str() + listed.nameOffset;
        entry.folderPath = path_;
        entry.name = std::string_view{names_}.substr(listed.nameOffset, listed.nameLength);
        entry.type = resolveType(listed.direntType, entry.directoryFd, entry.relativeName);
        visitor(entry);
    }
}

bool isPackageName(std::string_view name) {
    const std::string_view extension = paths::extension(name);
    return !extension.empty() && isPackageExtension(text::lowercased(extension));
}

bool listFolder(const std::string& folder, const std::function<void(const Entry&)>& visitor) {
    FolderListing listing;
    if (!listing.read(folder, true)) {
        return false;
    }
    listing.forEach(visitor);
    return true;
}

std::size_t workerThreads() {
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, maximumWorkerThreads);
}

} // namespace sorvane::folderwalk
