/*
 * Hands a path to the platform's trash and returns its optional string unchanged.
 */
#include <sorvane/services/FileActions.h>
#include <sorvane/services/platform/Trash.h>

namespace sorvane::FileActions {

std::optional<std::string> moveToTrash(const std::string& path) {
    return platform::Trash::moveToTrash(path);
}

} // namespace sorvane::FileActions
