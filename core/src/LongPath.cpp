#include <sorvane/core/LongPath.h>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>

#include <cerrno>
#include <string_view>

namespace sorvane::longpath {

int ParentFolder::fd() const noexcept {
    return folder ? folder.get() : AT_FDCWD;
}

std::optional<ParentFolder> parentFolder(const std::string& path) {
    ParentFolder parent;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        parent.name = path;
        return parent;
    }
    parent.name = slash + 1 == path.size() ? std::string{"."} : path.substr(slash + 1);
    std::string_view rest = std::string_view{path}.substr(0, slash + 1);
    int at = AT_FDCWD;
    while (!rest.empty()) {
        std::string_view piece = rest;
        if (piece.size() >= PATH_MAX) {
            // The piece up to and with that "/", and its terminating NUL, must fit in PATH_MAX.
            const std::size_t cut = rest.rfind('/', PATH_MAX - 2);
            if (cut == std::string_view::npos || cut == 0) {
                errno = ENAMETOOLONG;
                return std::nullopt;
            }
            piece = rest.substr(0, cut + 1);
        }
        const std::string text{piece};
        UniqueFd next{::openat(at, text.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
        if (!next) {
            return std::nullopt;
        }
        parent.folder = std::move(next);
        at = parent.folder.get();
        rest.remove_prefix(piece.size());
        while (!rest.empty() && rest.front() == '/') {
            rest.remove_prefix(1);
        }
    }
    return parent;
}

UniqueFd open(const std::string& path, int flags) {
    if (path.size() < PATH_MAX) {
        return UniqueFd{::open(path.c_str(), flags)};
    }
    const std::optional<ParentFolder> parent = parentFolder(path);
    return parent ? UniqueFd{::openat(parent->fd(), parent->name.c_str(), flags)} : UniqueFd{};
}

} // namespace sorvane::longpath
