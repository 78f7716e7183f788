#include <sorvane/core/CleanupEngine.h>
#include <sorvane/core/Paths.h>
#include <sorvane/core/Text.h>
#include <sorvane/core/UserFolders.h>
#include <sorvane/services/platform/StandardFolders.h>
#include <sorvane/services/platform/UserDirs.h>

#include <algorithm>

#include <cstdlib>
#include <string_view>

namespace sorvane::platform::StandardFolders {
namespace {

// Whatever lies in the caches and state folders is offered as safe to remove, so a folder named by
// the environment is taken only where it cannot hold the user's own files: never the home folder or
// one above it, never a user folder (Documents, …) or one holding it.
bool holdsOnlyApplicationData(std::string_view folder) {
    const std::string homeFolder = home();
    if (paths::isSameOrDescendant(homeFolder, folder)) {
        return false;
    }
    return std::ranges::none_of(
        UserDirs::allFolders(homeFolder, UserDirs::configFolder(homeFolder)),
        [folder](const std::string& userFolder) { return paths::isSameOrDescendant(userFolder, folder); });
}

std::string applicationDataFolder(const char* variable, std::string_view fallbackBelowHome) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        std::string folder = paths::standardized(value);
        if (holdsOnlyApplicationData(folder)) {
            return folder;
        }
    }
    return paths::appending(home(), fallbackBelowHome);
}

} // namespace

std::string home() {
    return userfolders::home();
}

std::string realHome() {
    return userfolders::userDatabaseHome();
}

std::string caches() {
    return applicationDataFolder("XDG_CACHE_HOME", ".cache");
}

std::string state() {
    return applicationDataFolder("XDG_STATE_HOME", ".local/state");
}

std::vector<std::string> temporaryFolders() {
    std::vector<std::string> folders = systemTemporaryFolders;
    const char* value = std::getenv("TMPDIR");
    if (value != nullptr && value[0] == '/') {
        std::string folder = paths::standardized(value);
        if (holdsOnlyApplicationData(folder) && std::ranges::find(folders, folder) == folders.end()) {
            folders.push_back(std::move(folder));
        }
    }
    return folders;
}

std::vector<std::string> logSearchFolders() {
    return {state(), caches()};
}

std::string applicationSupport() {
    return userfolders::applicationSupport();
}

std::string trash() {
    return paths::appending(applicationSupport(), "Trash/files");
}

std::vector<UserDirs::Folder> userFolders() {
    const std::string homeFolder = home();
    return UserDirs::standardFolders(homeFolder, UserDirs::configFolder(homeFolder));
}

std::string downloads() {
    const auto folders = userFolders();
    return std::ranges::find(folders, "DOWNLOAD", &UserDirs::Folder::key)->path;
}

} // namespace sorvane::platform::StandardFolders
