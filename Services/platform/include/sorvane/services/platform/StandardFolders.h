#pragma once
// The user's standard folders. On Linux these are the XDG folders: caches $XDG_CACHE_HOME (~/.cache),
// application state $XDG_STATE_HOME (~/.local/state), Trash $XDG_DATA_HOME/Trash/files, Downloads the
// XDG download folder, application support $XDG_DATA_HOME (~/.local/share). An XDG variable that is not
// an absolute path is ignored, as the XDG rules require. Read at the moment of use.
//
// Linux has no folder of logs: they are the log files and log folders inside the state and cache
// folders (sorvane/core/LogFiles.h), never the state folder's own entries, which are application state.

#include <sorvane/services/platform/UserDirs.h>

#include <string>
#include <vector>

namespace sorvane::platform::StandardFolders {

// The running process's home folder ($HOME).
[[nodiscard]] std::string home();
// The current user's home from the user database, whatever $HOME says.
[[nodiscard]] std::string realHome();
// The caches and state folders: $XDG_CACHE_HOME and $XDG_STATE_HOME only when they are absolute and
// neither the home folder, a folder above it, nor a user folder or a folder holding one; else the
// defaults ~/.cache and ~/.local/state.
[[nodiscard]] std::string caches();
[[nodiscard]] std::string state();
// The folders whose entries are temporary files: /tmp, /var/tmp and $TMPDIR, the last one under the
// same conditions as the caches folder.
[[nodiscard]] std::vector<std::string> temporaryFolders();
// The folders whose log files and log folders are the user's logs: the state folder, then the caches.
[[nodiscard]] std::vector<std::string> logSearchFolders();
[[nodiscard]] std::string trash();
// The six user folders of the running process's home (UserDirs::standardFolders).
[[nodiscard]] std::vector<UserDirs::Folder> userFolders();
[[nodiscard]] std::string downloads();
[[nodiscard]] std::string applicationSupport();

} // namespace sorvane::platform::StandardFolders
