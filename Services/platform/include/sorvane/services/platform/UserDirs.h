#pragma once
// The XDG user folders (Downloads, Documents, …) as xdg-user-dirs records them in user-dirs.dirs.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::platform::UserDirs {

struct Folder {
    std::string key;   // the name between "XDG_" and "_DIR": "DOWNLOAD", "VIDEOS", …
    std::string title; // what the window calls it: "Downloads", "Videos", …
    std::string path;

    friend bool operator==(const Folder&, const Folder&) = default;
};

// The entries of a user-dirs.dirs text, by key: lines `XDG_KEY_DIR="$HOME/sub"` or `XDG_KEY_DIR="/abs"`,
// the only two forms xdg-user-dirs writes, shell escapes inside the quotes undone. Any other line is
// skipped. A value of "$HOME" alone names the home folder, which is how a folder is turned off.
[[nodiscard]] std::map<std::string, std::string> parse(std::string_view text, std::string_view home);

// The six user folders the window offers, in the order Downloads, Desktop, Documents, Pictures,
// Videos, Music: each from `configFolder`/user-dirs.dirs, else its default below `home`.
[[nodiscard]] std::vector<Folder> standardFolders(const std::string& home, const std::string& configFolder);

// Every folder user-dirs.dirs names for `home`, the six defaults included when it does not name them.
[[nodiscard]] std::vector<std::string> allFolders(const std::string& home, const std::string& configFolder);

// The configuration folder: $XDG_CONFIG_HOME when absolute, else `home`/.config.
[[nodiscard]] std::string configFolder(const std::string& home);

} // namespace sorvane::platform::UserDirs
