#pragma once
// The user's standard folders. On Linux these are the XDG folders: caches $XDG_CACHE_HOME (~/.cache),
// logs $XDG_STATE_HOME (~/.local/state), Trash $XDG_DATA_HOME/Trash/files, Downloads the XDG download
// folder, application support $XDG_DATA_HOME (~/.local/share). Read at the moment of use.

#include <string>

namespace sorvane::platform::StandardFolders {

// The running process's home folder ($HOME).
[[nodiscard]] std::string home();
// The current user's home from the user database, whatever $HOME says.
[[nodiscard]] std::string realHome();
[[nodiscard]] std::string caches();
[[nodiscard]] std::string logs();
[[nodiscard]] std::string trash();
[[nodiscard]] std::string downloads();
[[nodiscard]] std::string applicationSupport();

} // namespace sorvane::platform::StandardFolders
