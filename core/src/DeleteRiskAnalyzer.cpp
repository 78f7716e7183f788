#include <sorvane/core/DeleteRiskAnalyzer.h>
#include <sorvane/core/LongPath.h>
#include <sorvane/core/Paths.h>
#include <sorvane/core/Text.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

namespace sorvane::DeleteRiskAnalyzer {
namespace {

constexpr std::array<std::string_view, 2> protectedFolders{"/", "/library"};

// The macOS system locations, then the Linux ones: both are the system's, never the user's.
constexpr std::array<std::string_view, 17> protectedPrefixes{
    "/system/", "/usr/",  "/bin/", "/sbin/",  "/library/apple/", "/library/coreservices/",
    "/etc/",    "/boot/", "/lib/", "/lib32/", "/lib64/",         "/libx32/",
    "/proc/",   "/sys/",  "/dev/", "/run/",   "/var/lib/",
};

// `lowerPath` is lower-cased. The folders themselves without a trailing slash (/usr, /etc) are not
// protected, only what lies inside them.
bool isProtectedPath(std::string_view lowerPath) {
    return std::ranges::find(protectedFolders, lowerPath) != protectedFolders.end() ||
           std::ranges::any_of(protectedPrefixes, [lowerPath](std::string_view prefix) {
               return lowerPath.starts_with(prefix);
           });
}

// Every check is made relative to the folder holding the item, so a path of any length (beyond
// PATH_MAX, where the kernel refuses the whole text) is judged as any other.
struct Examined {
    std::optional<longpath::ParentFolder> parent;
    struct stat item {}; // the entry itself; mode 0 when it cannot be examined
    int targetError = 0; // errno of examining what it names through a last link, 0 when that exists
};

Examined examine(const std::string& path) {
    Examined examined;
    examined.parent = longpath::parentFolder(path);
    if (!examined.parent) {
        examined.targetError = errno;
        return examined;
    }
    const int folder = examined.parent->fd();
    const char* name = examined.parent->name.c_str();
    struct stat target {};
    if (::fstatat(folder, name, &target, 0) != 0) {
        examined.targetError = errno;
    }
    if (::fstatat(folder, name, &examined.item, AT_SYMLINK_NOFOLLOW) != 0) {
        examined.item.st_mode = 0;
    }
    return examined;
}

// Gone, or a link to nothing (or to a loop of links); any other failure (a folder on the way that may
// not be searched) does not say the item is gone.
bool isMissing(const Examined& examined) {
    return examined.targetError == ENOENT || examined.targetError == ENOTDIR || examined.targetError == ELOOP;
}

// Whether the current user may move the item out of its folder, judged with the effective ids as the
// move to the Trash will be. On Linux that is the folder's business, not the item's: renaming an entry
// needs write and search permission on the folder holding it (a read-only file in one's own folder
// moves, a file in a read-only folder does not), and in a sticky folder (/tmp) only the item's owner,
// the folder's owner or the superuser may move it. A folder that moves to another parent also has its
// ".." entry rewritten, which needs write permission on the folder itself. The superuser passes every
// permission test but a read-only file system's.
bool mayMoveOutOfItsFolder(const Examined& examined) {
    struct stat folder {};
    if (!examined.parent || examined.item.st_mode == 0 || ::fstat(examined.parent->fd(), &folder) != 0) {
        return false;
    }
    const int parent = examined.parent->fd();
    if (::faccessat(parent, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        return false;
    }
    if (S_ISDIR(examined.item.st_mode) &&
        ::faccessat(parent, examined.parent->name.c_str(), W_OK, AT_EACCESS) != 0) {
        return false;
    }
    const uid_t user = ::geteuid();
    return (folder.st_mode & S_ISVTX) == 0 || user == 0 || user == examined.item.st_uid ||
           user == folder.st_uid;
}

DeleteRiskFinding finding(DeleteRiskKind kind, DeleteRiskSeverity severity, std::string_view message) {
    return DeleteRiskFinding{kind, severity, std::string{message}};
}

} // namespace

std::vector<DeleteRiskFinding> risks(std::string_view path, NodeKind kind) {
    std::vector<DeleteRiskFinding> found;
    if (isProtectedPath(text::lowercased(path))) {
        found.push_back(finding(DeleteRiskKind::protectedPath, DeleteRiskSeverity::blocking,
                                "Protected system location. Sorvane will not move this item to Trash."));
    }
    // Queued paths come from scans, which report names that are not UTF-8 escaped: the checks must
    // look at the file the path stands for. A path holding a NUL byte names no file; passing it on
    // would test the shorter path before the NUL.
    const std::string systemPath = paths::standardized(paths::unescapedPath(path));
    const bool holdsNul = systemPath.find('\0') != std::string::npos;
    const Examined examined = holdsNul ? Examined{} : examine(systemPath);
    if (holdsNul || isMissing(examined)) {
        found.push_back(finding(DeleteRiskKind::missingOnDisk, DeleteRiskSeverity::blocking,
                                "This path no longer exists on disk. Rescan before deleting."));
        return found;
    }
    if (S_ISLNK(examined.item.st_mode)) {
        found.push_back(finding(DeleteRiskKind::symbolicLink, DeleteRiskSeverity::warning,
                                "Symbolic link. Review its target in the file manager before deleting."));
    }
    if (kind == NodeKind::dir) {
        const std::string extension = text::lowercased(paths::extension(path));
        if (extension == "app") {
            found.push_back(finding(DeleteRiskKind::applicationBundle, DeleteRiskSeverity::warning,
                                    "Application bundle. Deleting it may remove an installed app."));
        } else if (std::ranges::find(packageExtensions, extension) != packageExtensions.end()) {
            found.push_back(finding(DeleteRiskKind::packageBundle, DeleteRiskSeverity::warning,
                                    "Package bundle. The file manager may show this as a single item."));
        }
    }
    // The root has no folder to move out of.
    if (paths::deletingLastComponent(systemPath).empty() || !mayMoveOutOfItsFolder(examined)) {
        found.push_back(finding(DeleteRiskKind::notWritable, DeleteRiskSeverity::blocking,
                                "Current user cannot modify this item."));
    }
    return found;
}

std::vector<DeleteRiskFinding> risks(const CleanupCandidate& candidate) {
    return risks(candidate.path, candidate.kind);
}

} // namespace sorvane::DeleteRiskAnalyzer
