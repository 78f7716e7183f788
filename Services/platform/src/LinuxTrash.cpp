// The Trash on Linux through GIO. GIO does not say where it put the item; for the user's own Trash the
// place is found again from the info file GIO wrote for it.
#include <algorithm>
#include <filesystem>
#include <gio/gio.h>
#include <memory>
#include <set>
#include <sorvane/core/Error.h>
#include <sorvane/core/Paths.h>
#include <sorvane/services/platform/Trash.h>
#include <sorvane/services/platform/XdgEnvironment.h>

namespace sorvane::platform::Trash {
namespace {

struct GObjectRelease {
    void operator()(gpointer object) const noexcept { g_object_unref(object); }
};
struct GErrorRelease {
    void operator()(GError* error) const noexcept { g_error_free(error); }
};
struct GKeyFileRelease {
    void operator()(GKeyFile* file) const noexcept { g_key_file_free(file); }
};
struct GFreeRelease {
    void operator()(gpointer memory) const noexcept { g_free(memory); }
};
using GText = std::unique_ptr<char, GFreeRelease>;

// The original path an info file records.
std::optional<std::string> originalPathIn(const std::filesystem::path& file) {
    const std::unique_ptr<GKeyFile, GKeyFileRelease> keys{g_key_file_new()};
    if (!g_key_file_load_from_file(keys.get(), file.c_str(), G_KEY_FILE_NONE, nullptr)) {
        return std::nullopt;
    }
    const GText escapedPath{g_key_file_get_string(keys.get(), "Trash Info", "Path", nullptr)};
    if (!escapedPath) {
        return std::nullopt;
    }
    const GText path{g_uri_unescape_string(escapedPath.get(), nullptr)};
    if (!path) {
        return std::nullopt;
    }
    return std::string{path.get()};
}

std::filesystem::path homeTrash() {
    return std::filesystem::path{g_get_user_data_dir()} / "Trash";
}

constexpr std::string_view infoSuffix = ".trashinfo";

// Before main(), so GIO never sees a relative XDG_DATA_HOME (XdgEnvironment.h).
[[maybe_unused]] const bool relativeXdgFoldersIgnored = (XdgEnvironment::ignoreRelativeFolders(), true);

// The info files that may belong to an item of this name: GIO names the entry after the item, with a
// number put in before the first "." when the name is taken.
std::set<std::string> infoFilesNamedLike(const std::string& originalPath) {
    const std::string name{paths::lastComponent(originalPath)};
    const std::string stem = name.substr(0, name.find('.'));
    std::set<std::string> names;
    std::error_code error;
    for (const auto& info : std::filesystem::directory_iterator{homeTrash() / "info", error}) {
        std::string infoName = info.path().filename().string();
        if (infoName.starts_with(stem) && infoName.ends_with(infoSuffix)) {
            names.insert(std::move(infoName));
        }
    }
    return names;
}

// The entry GIO just made for the item: an info file that was not there before and names its path.
// Dates have whole seconds only, so they cannot tell two moves of one path apart.
std::optional<std::string> locationInHomeTrash(const std::string& originalPath,
                                               const std::set<std::string>& before) {
    for (const auto& infoName : infoFilesNamedLike(originalPath)) {
        if (before.contains(infoName)) {
            continue;
        }
        const auto recorded = originalPathIn(homeTrash() / "info" / infoName);
        const auto location = homeTrash() / "files" / infoName.substr(0, infoName.size() - infoSuffix.size());
        std::error_code error;
        if (recorded == originalPath && std::filesystem::symlink_status(location, error).type() !=
                                            std::filesystem::file_type::not_found) {
            return location.string();
        }
    }
    return std::nullopt;
}

bool isUserId(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the item lies in a Trash already: the user's own (its files and info folders, or the Trash
// itself), or a volume's ($topdir/.Trash-$uid, $topdir/.Trash/$uid, any user's). GIO would move such
// an item into the Trash again, free nothing and leave its info file orphaned. The folder's links are
// resolved so that no other spelling of the path gets past; the item itself is not (a link is moved
// as the link).
bool isInATrash(const std::string& absolutePath) {
    namespace fs = std::filesystem;
    const fs::path given{absolutePath};
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(given.parent_path(), error);
    const fs::path item = error ? given : folder / given.filename();
    const fs::path trash = fs::weakly_canonical(homeTrash(), error);
    if (!error && paths::isSameOrDescendant(item.native(), trash.native())) {
        return true;
    }
    std::string previous;
    for (const auto& component : item) {
        const std::string& name = component.native();
        if ((name.starts_with(".Trash-") && isUserId(std::string_view{name}.substr(7))) ||
            (previous == ".Trash" && isUserId(name))) {
            return true;
        }
        previous = name;
    }
    return false;
}

} // namespace

bool isTrashFolder(std::string_view folder) {
    const std::string_view name = paths::lastComponent(folder);
    if (name.starts_with(".Trash-")) {
        return isUserId(name.substr(7));
    }
    if (isUserId(name)) {
        return paths::lastComponent(paths::deletingLastComponent(folder)) == ".Trash";
    }
    return name == "Trash" && folder == homeTrash().native();
}

std::optional<std::string> moveToTrash(const std::string& path) {
    const std::string absolutePath = paths::standardized(path);
    if (isInATrash(absolutePath)) {
        throw Error("This item is already in the Trash. Sorvane never deletes anything: empty the Trash in "
                    "your file manager to free its space.");
    }
    const std::unique_ptr<GFile, GObjectRelease> file{g_file_new_for_path(absolutePath.c_str())};
    const std::set<std::string> before = infoFilesNamedLike(absolutePath);
    GError* rawError = nullptr;
    if (!g_file_trash(file.get(), nullptr, &rawError)) {
        const std::unique_ptr<GError, GErrorRelease> error{rawError};
        throw Error(error ? error->message : "The item could not be moved to the Trash.");
    }
    return locationInHomeTrash(absolutePath, before);
}

} // namespace sorvane::platform::Trash
