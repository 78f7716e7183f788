#include <sorvane/core/DeleteRiskAnalyzer.h>
#include <sorvane/core/Paths.h>
#include <sorvane/core/Text.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

bool existsFollowingLinks(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool isSymbolicLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Judged with the effective ids, as the move to the Trash will be. For root this is true for any file
// on a writable file system, whatever its mode bits.
bool isWritableByCurrentUser(const std::string& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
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
    const std::string systemPath = paths::unescapedPath(path);
    if (systemPath.find('\0') != std::string::npos || !existsFollowingLinks(systemPath)) {
        found.push_back(finding(DeleteRiskKind::missingOnDisk, DeleteRiskSeverity::blocking,
                                "This path no longer exists on disk. Rescan before deleting."));
        return found;
    }
    if (isSymbolicLink(systemPath)) {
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
    if (!isWritableByCurrentUser(systemPath)) {
        found.push_back(finding(DeleteRiskKind::notWritable, DeleteRiskSeverity::blocking,
                                "Current user cannot modify this item."));
    }
    return found;
}

std::vector<DeleteRiskFinding> risks(const CleanupCandidate& candidate) {
    return risks(candidate.path, candidate.kind);
}

} // namespace sorvane::DeleteRiskAnalyzer
