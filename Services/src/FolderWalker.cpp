#include <sorvane/core/PackageExtensions.h>
#include <sorvane/core/Paths.h>
#include <sorvane/core/Text.h>
#include <sorvane/core/UniqueFd.h>

#include "FolderWalker.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstddef>
#include <memory>
#include <vector>

namespace sorvane::folderwalk {
namespace {

// Folders deeper than this are read and closed at once, so a tree thousands of levels deep never runs
// out of descriptors; their entries are then reached by full path.
constexpr std::size_t maximumOpenFolders = 64;
constexpr std::size_t direntBufferSize = 64 * 1024;
constexpr int folderOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW;

struct ListedEntry {
    std::uint32_t nameOffset = 0;
    std::uint32_t nameLength = 0;
    unsigned char direntType = DT_UNKNOWN;
};

// One folder of the walk: its names, read in full when it is opened.
struct Folder {
    UniqueFd fd;
    std::string path;
    std::string names; // each name followed by its NUL
    std::vector<ListedEntry> entries;
    std::size_t next = 0;

    void reset(UniqueFd descriptor, std::string_view folderPath) {
        fd = std::move(descriptor);
        path.assign(folderPath);
        names.clear();
        entries.clear();
        next = 0;
    }
};

class DirentBuffer {
public:
    [[nodiscard]] char* data() noexcept { return storage_.get(); }

private:
    std::unique_ptr<char[]> storage_ = std::make_unique<char[]>(direntBufferSize);
};

void readEntries(Folder& folder, DirentBuffer& buffer) {
    for (;;) {
        const ssize_t length = ::getdents64(folder.fd.get(), buffer.data(), direntBufferSize);
        if (length < 0 && errno == EINTR) {
            continue;
        }
        if (length <= 0) {
            return; // end of folder, or an error: keep what was read
        }
        for (ssize_t offset = 0; offset < length;) {
            const auto* record = reinterpret_cast<const dirent64*>(buffer.data() + offset);
            offset += record->d_reclen;
            const std::string_view name{record->d_name};
            if (name == "." || name == "..") {
                continue;
            }
            folder.entries.push_back({static_cast<std::uint32_t>(folder.names.size()),
                                      static_cast<std::uint32_t>(name.size()), record->d_type});
            folder.names.append(name);
            folder.names.push_back('\0');
        }
    }
}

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
EntryType resolveType(unsigned char direntType, int directoryFd, const char* relativeName) {
    switch (direntType) {
    case DT_DIR:
        return EntryType::directory;
    case DT_REG:
        return EntryType::regularFile;
    case DT_LNK:
        return EntryType::symbolicLink;
    case DT_UNKNOWN: {
        struct stat status {};
        if (::fstatat(directoryFd, relativeName, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            return EntryType::other;
        }
        return typeFromMode(status.st_mode);
    }
    default:
        return EntryType::other;
    }
}

// Names the entries of one folder for *at() calls, whether its descriptor is still open or not.
class EntryNamer {
public:
    Entry name(const Folder& folder, const ListedEntry& listed) {
        Entry entry;
        entry.folderPath = folder.path;
        entry.name = std::string_view{folder.names}.substr(listed.nameOffset, listed.nameLength);
        if (folder.fd) {
            entry.directoryFd = folder.fd.get();
            entry.relativeName = folder.names.c_str() + listed.nameOffset;
        } else {
            fullPath_ = paths::appending(folder.path, entry.name);
            entry.directoryFd = AT_FDCWD;
            entry.relativeName = fullPath_.c_str();
        }
        entry.type = resolveType(listed.direntType, entry.directoryFd, entry.relativeName);
        return entry;
    }

private:
    std::string fullPath_;
};

} // namespace

std::string Entry::path() const {
    return paths::appending(folderPath, name);
}

bool isPackageName(std::string_view name) {
    const std::string_view extension = paths::extension(name);
    return !extension.empty() && isPackageExtension(text::lowercased(extension));
}

Outcome walkRegularFiles(const std::string& root, const std::stop_token& stop, const Visitor& visitor) {
    UniqueFd rootFd{::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (!rootFd) {
        return Outcome::unopenedRoot;
    }
    DirentBuffer buffer;
    EntryNamer namer;
    // Folders are reused as the walk goes up and down, so their buffers are allocated once per depth.
    std::vector<Folder> stack(1);
    std::size_t depth = 1;
    stack[0].reset(std::move(rootFd), root);
    readEntries(stack[0], buffer);

    while (depth > 0) {
        Folder& folder = stack[depth - 1];
        if (folder.next == folder.entries.size()) {
            folder.fd.reset();
            --depth;
            continue;
        }
        if (stop.stop_requested()) {
            return Outcome::stopped;
        }
        const ListedEntry listed = folder.entries[folder.next++];
        const Entry entry = namer.name(folder, listed);
        if (entry.type == EntryType::regularFile) {
            visitor(entry);
            continue;
        }
        if (entry.type != EntryType::directory || isPackageName(entry.name)) {
            continue;
        }
        UniqueFd child{::openat(entry.directoryFd, entry.relativeName, folderOpenFlags)};
        if (!child) {
            continue;
        }
        std::string childPath = entry.path();
        if (depth == stack.size()) {
            stack.emplace_back(); // invalidates `folder` and `entry`; neither is used below
        }
        Folder& opened = stack[depth++];
        opened.reset(std::move(child), childPath);
        readEntries(opened, buffer);
        if (depth > maximumOpenFolders) {
            opened.fd.reset();
        }
    }
    return Outcome::finished;
}

bool listFolder(const std::string& folderPath, const Visitor& visitor) {
    Folder folder;
    folder.reset(UniqueFd{::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)}, folderPath);
    if (!folder.fd) {
        return false;
    }
    DirentBuffer buffer;
    readEntries(folder, buffer);
    EntryNamer namer;
    for (const ListedEntry& listed : folder.entries) {
        visitor(namer.name(folder, listed));
    }
    return true;
}

} // namespace sorvane::folderwalk
