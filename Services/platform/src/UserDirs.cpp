#include <sorvane/core/Paths.h>
#include <sorvane/core/Text.h>
#include <sorvane/services/platform/UserDirs.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace sorvane::platform::UserDirs {
namespace {

struct KnownFolder {
    std::string_view key;
    std::string_view title;
    std::string_view fallbackBelowHome;
};

// The user folders the window names, in the order it offers them. The design's Downloads, Desktop,
// Documents, Pictures, Movies and Music are the XDG folders of these keys; Movies is the XDG
// VIDEOS folder and is called "Videos", as Linux desktops call it.
constexpr std::array<KnownFolder, 6> knownFolders{{
    {"DOWNLOAD", "Downloads", "Downloads"},
    {"DESKTOP", "Desktop", "Desktop"},
    {"DOCUMENTS", "Documents", "Documents"},
    {"PICTURES", "Pictures", "Pictures"},
    {"VIDEOS", "Videos", "Videos"},
    {"MUSIC", "Music", "Music"},
}};

// The quoted value with the shell's backslash escapes undone; empty when the value is not quoted.
std::string unquoted(std::string_view value) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
        return {};
    }
    value = value.substr(1, value.size() - 2);
    std::string plain;
    for (std::size_t at = 0; at < value.size(); ++at) {
        if (value[at] == '\\' && at + 1 < value.size()) {
            ++at;
        }
        plain += value[at];
    }
    return plain;
}

std::string readFile(const std::string& path) {
    std::ifstream file{path, std::ios::binary};
    return {std::istreambuf_iterator<char>{file}, std::istreambuf_iterator<char>{}};
}

std::map<std::string, std::string> configured(const std::string& home, const std::string& configFolder) {
    return parse(readFile(paths::appending(configFolder, "user-dirs.dirs")), home);
}

} // namespace

std::map<std::string, std::string> parse(std::string_view text, std::string_view home) {
    std::map<std::string, std::string> folders;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text::trimmed(text.substr(start, end - start));
        start = end + 1;
        const std::size_t equals = line.find('=');
        if (!line.starts_with("XDG_") || equals == std::string_view::npos ||
            !line.substr(0, equals).ends_with("_DIR") || equals <= 8) {
            continue;
        }
        const std::string key{line.substr(4, equals - 8)};
        const std::string value = unquoted(line.substr(equals + 1));
        if (value == "$HOME" || value.starts_with("$HOME/")) {
            folders[key] = paths::standardized(std::string{home} + value.substr(5));
        } else if (value.starts_with('/')) {
            folders[key] = paths::standardized(value);
        }
    }
    return folders;
}

std::vector<Folder> standardFolders(const std::string& home, const std::string& configFolder) {
    const auto found = configured(home, configFolder);
    std::vector<Folder> folders;
    for (const KnownFolder& known : knownFolders) {
        const auto entry = found.find(std::string{known.key});
        folders.push_back(
            {std::string{known.key}, std::string{known.title},
             entry != found.end() ? entry->second : paths::appending(home, known.fallbackBelowHome)});
    }
    return folders;
}

std::vector<std::string> allFolders(const std::string& home, const std::string& configFolder) {
    std::vector<std::string> folders;
    for (const Folder& folder : standardFolders(home, configFolder)) {
        folders.push_back(folder.path);
    }
    for (const auto& [key, path] : configured(home, configFolder)) {
        folders.push_back(path);
    }
    return folders;
}

std::string configFolder(const std::string& home) {
    const char* value = std::getenv("XDG_CONFIG_HOME");
    return value != nullptr && value[0] == '/' ? paths::standardized(value)
                                               : paths::appending(home, ".config");
}

} // namespace sorvane::platform::UserDirs
