#include <sorvane/core/Paths.h>
#include <sorvane/core/Text.h>
#include <sorvane/core/UserFolders.h>
#include <sorvane/services/platform/StandardFolders.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace sorvane::platform::StandardFolders {
namespace {

std::string xdgFolder(const char* variable, std::string_view fallbackBelowHome) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        return paths::standardized(value);
    }
    return paths::appending(home(), fallbackBelowHome);
}

// XDG_DOWNLOAD_DIR from user-dirs.dirs: a line `XDG_DOWNLOAD_DIR="$HOME/Downloads"`.
std::string configuredDownloads() {
    std::ifstream file{paths::appending(xdgFolder("XDG_CONFIG_HOME", ".config"), "user-dirs.dirs")};
    std::string line;
    constexpr std::string_view key = "XDG_DOWNLOAD_DIR=";
    while (std::getline(file, line)) {
        std::string_view entry = text::trimmed(line);
        if (!entry.starts_with(key)) {
            continue;
        }
        entry.remove_prefix(key.size());
        if (entry.size() >= 2 && entry.front() == '"' && entry.back() == '"') {
            entry = entry.substr(1, entry.size() - 2);
        }
        if (entry.starts_with("$HOME")) {
            return paths::standardized(home() + std::string{entry.substr(5)});
        }
        if (entry.starts_with("/")) {
            return paths::standardized(entry);
        }
    }
    return {};
}

} // namespace

std::string home() {
    return userfolders::home();
}

std::string realHome() {
    return userfolders::userDatabaseHome();
}

std::string caches() {
    return xdgFolder("XDG_CACHE_HOME", ".cache");
}

std::string state() {
    return xdgFolder("XDG_STATE_HOME", ".local/state");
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

std::string downloads() {
    std::string configured = configuredDownloads();
    return configured.empty() ? paths::appending(home(), "Downloads") : configured;
}

} // namespace sorvane::platform::StandardFolders
