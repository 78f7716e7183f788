/*
 * Walks the numerically named entries of /proc and resolves each one's `exe` link; if /proc cannot
 * be opened, the list is empty.
 */
#include "ProcessRunningApplications.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace sorvane {

std::vector<std::string> ProcessRunningApplications::applicationPaths() const {
    std::vector<std::string> paths;
    std::error_code error;
    for (std::filesystem::directory_iterator it{"/proc", error}, end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name.front()))) {
            continue;
        }
        // Kept apart from `error`, which ends the loop: a process that exits or denies access
        // midway costs only its own entry.
        std::error_code unreadable;
        const auto executable = std::filesystem::read_symlink(it->path() / "exe", unreadable);
        if (!unreadable && !executable.empty()) {
            paths.push_back(executable.string());
        }
    }
    return paths;
}

} // namespace sorvane
