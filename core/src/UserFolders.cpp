#include <sorvane/core/Paths.h>
#include <sorvane/core/UserFolders.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace sorvane::userfolders {
namespace {

std::string absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string{value} : std::string{};
}

std::string passwordDatabaseHome() {
    long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

} // namespace

std::string home() {
    std::string value = absoluteVariable("HOME");
    if (value.empty()) {
        value = passwordDatabaseHome();
    }
    return value.empty() ? std::string{"/"} : paths::standardized(value);
}

std::string userDatabaseHome() {
    std::string value = passwordDatabaseHome();
    if (value.empty()) {
        value = absoluteVariable("HOME");
    }
    return value.empty() ? std::string{"/"} : paths::standardized(value);
}

std::string applicationSupport() {
    const std::string dataHome = absoluteVariable("XDG_DATA_HOME");
    return dataHome.empty() ? paths::appending(home(), ".local/share") : paths::standardized(dataHome);
}

} // namespace sorvane::userfolders
