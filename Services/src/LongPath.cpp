#include "LongPath.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>

#include <cerrno>
#include <string_view>

namespace sorvane::longpath {
namespace {

struct Parent {
    UniqueFd folder; // invalid when `path` is short enough to be used as it is
    std::string name;
};

// The folder above a long path, opened piece by piece, and the path's last name. Intermediate
// folders are resolved as the kernel resolves them in a short path.
bool openParent(std::string_view path, Parent& parent) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        errno = ENAMETOOLONG;
        return false;
    }
    parent.name = std::string{path.substr(slash + 1)};
    std::string_view rest = path.substr(0, slash + 1);
    int at = AT_FDCWD;
    while (!rest.empty()) {
        std::string_view piece = rest;
        if (piece.size() >= PATH_MAX) {
            const std::size_t cut = rest.rfind('/', PATH_MAX - 1);
            if (cut == std::string_view::npos || cut == 0) {
                errno = ENAMETOOLONG;
                return false;
            }
            piece = rest.substr(0, cut + 1);
        }
        const std::string text{piece};
        UniqueFd next{::openat(at, text.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
        if (!next) {
            return false;
        }
        parent.folder = std::move(next);
        at = parent.folder.get();
        rest.remove_prefix(piece.size());
        while (!rest.empty() && rest.front() == '/') {
            rest.remove_prefix(1);
        }
    }
    return true;
}

} // namespace

UniqueFd open(const std::string& path, int flags) {
    if (path.size() < PATH_MAX) {
        return UniqueFd{::open(path.c_str(), flags)};
    }
    Parent parent;
    if (!openParent(path, parent)) {
        return {};
    }
    return UniqueFd{::openat(parent.folder.get(), parent.name.c_str(), flags)};
}

int statx(const std::string& path, int flags, unsigned int mask, struct statx& status) {
    if (path.size() < PATH_MAX) {
        return ::statx(AT_FDCWD, path.c_str(), flags, mask, &status);
    }
    Parent parent;
    if (!openParent(path, parent)) {
        return -1;
    }
    return ::statx(parent.folder.get(), parent.name.c_str(), flags, mask, &status);
}

} // namespace sorvane::longpath
