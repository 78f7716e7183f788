#include <sorvane/services/FileActions.h>
#include <sorvane/services/platform/Trash.h>

#include <sys/stat.h>

namespace sorvane::FileActions {

std::optional<std::string> moveToTrash(const std::string& path, const FileIdentity& seen) {
    const auto now = FileIdentity::at(path);
    // A link standing at the path now moves as the link: its target is never touched.
    if (!now || (*now != seen && now->type != S_IFLNK)) {
        throw ItemChangedError{};
    }
    return platform::Trash::moveToTrash(path);
}

} // namespace sorvane::FileActions
