#include <sorvane/services/platform/XdgEnvironment.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace sorvane::platform::XdgEnvironment {
namespace {

bool isAbsolute(std::string_view path) {
    return path.starts_with('/');
}

} // namespace

void ignoreRelativeFolders() {
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                             "XDG_RUNTIME_DIR"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && !isAbsolute(value)) {
            ::unsetenv(name);
        }
    }
    for (const char* name : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS"}) {
        const char* value = std::getenv(name);
        if (value == nullptr) {
            continue;
        }
        const std::string_view list{value};
        std::string kept;
        for (std::size_t start = 0; start <= list.size();) {
            const std::size_t end = std::min(list.find(':', start), list.size());
            const std::string_view entry = list.substr(start, end - start);
            if (isAbsolute(entry)) {
                kept += (kept.empty() ? "" : ":") + std::string{entry};
            }
            start = end + 1;
        }
        if (kept.empty()) {
            ::unsetenv(name);
        } else if (kept != list) {
            ::setenv(name, kept.c_str(), 1);
        }
    }
}

} // namespace sorvane::platform::XdgEnvironment
