// The Trash on Linux through GIO. GIO does not say where it put the item; for the user's own Trash the
// place is found again from the info file GIO wrote beside it.
#include <sorvane/services/platform/Trash.h>

#include <sorvane/core/Error.h>
#include <sorvane/core/Paths.h>

#include <gio/gio.h>

#include <filesystem>
#include <memory>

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

struct TrashInfo {
    std::string originalPath;
    std::string deletionDate; // ISO 8601 local time, so text order is time order
};

std::optional<TrashInfo> readTrashInfo(const std::filesystem::path& file) {
    const std::unique_ptr<GKeyFile, GKeyFileRelease> keys{g_key_file_new()};
    if (!g_key_file_load_from_file(keys.get(), file.c_str(), G_KEY_FILE_NONE, nullptr)) {
        return std::nullopt;
    }
    const GText escapedPath{g_key_file_get_string(keys.get(), "Trash Info", "Path", nullptr)};
    const GText date{g_key_file_get_string(keys.get(), "Trash Info", "DeletionDate", nullptr)};
    if (!escapedPath || !date) {
        return std::nullopt;
    }
    const GText path{g_uri_unescape_string(escapedPath.get(), nullptr)};
    if (!path) {
        return std::nullopt;
    }
    return TrashInfo{path.get(), date.get()};
}

// GIO names the entry after the item, with a number put in before the first "." when the name is taken;
// of the entries recorded for this path the newest is the one just made.
std::optional<std::string> locationInHomeTrash(const std::string& originalPath) {
    const std::filesystem::path trash = std::filesystem::path{g_get_user_data_dir()} / "Trash";
    const std::string name{paths::lastComponent(originalPath)};
    const std::string stem = name.substr(0, name.find('.'));
    constexpr std::string_view infoSuffix = ".trashinfo";

    std::optional<std::string> newestEntry;
    std::string newestDate;
    std::error_code error;
    for (const auto& info : std::filesystem::directory_iterator{trash / "info", error}) {
        const std::string infoName = info.path().filename().string();
        if (!infoName.starts_with(stem) || !infoName.ends_with(infoSuffix)) {
            continue;
        }
        const auto recorded = readTrashInfo(info.path());
        if (recorded && recorded->originalPath == originalPath && (!newestEntry || recorded->deletionDate > newestDate)) {
            newestEntry = infoName.substr(0, infoName.size() - infoSuffix.size());
            newestDate = recorded->deletionDate;
        }
    }
    if (!newestEntry) {
        return std::nullopt;
    }
    const auto location = trash / "files" / *newestEntry;
    return std::filesystem::symlink_status(location, error).type() == std::filesystem::file_type::not_found
               ? std::nullopt
               : std::optional{location.string()};
}

} // namespace

std::optional<std::string> moveToTrash(const std::string& path) {
    const std::string absolutePath = paths::standardized(path);
    const std::unique_ptr<GFile, GObjectRelease> file{g_file_new_for_path(absolutePath.c_str())};
    GError* rawError = nullptr;
    if (!g_file_trash(file.get(), nullptr, &rawError)) {
        const std::unique_ptr<GError, GErrorRelease> error{rawError};
        throw Error(error ? error->message : "The item could not be moved to the Trash.");
    }
    return locationInHomeTrash(absolutePath);
}

} // namespace sorvane::platform::Trash
