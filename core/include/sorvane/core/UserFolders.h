#pragma once
// The few per-user folders the core needs, without any platform library.

#include <string>

namespace sorvane::userfolders {

// The running process's home folder: $HOME, else the user database's.
[[nodiscard]] std::string home();

// The current user's home folder from the user database (getpwuid_r), else $HOME.
[[nodiscard]] std::string userDatabaseHome();

// Where applications keep their data: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
[[nodiscard]] std::string applicationSupport();

} // namespace sorvane::userfolders
