// The Trash on Linux. An item on the home folder's volume goes into the user's own Trash by the
// freedesktop.org Trash specification, done here so the place it gets is known at once: each move is
// a few system calls, whatever the Trash already holds. Items on other volumes go through GIO's
// g_file_trash, which finds or makes the volume's .Trash-<uid> (or .Trash/<uid>).
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <gio/gio.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sorvane/core/Error.h>
#include <sorvane/core/LongPath.h>
#include <sorvane/core/Paths.h>
#include <sorvane/services/platform/Trash.h>
#include <sorvane/services/platform/XdgEnvironment.h>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace sorvane::platform::Trash {
namespace {

struct GObjectRelease {
    void operator()(gpointer object) const noexcept { g_object_unref(object); }
};
struct GErrorRelease {
    void operator()(GError* error) const noexcept { g_error_free(error); }
};
struct GFreeRelease {
    void operator()(gpointer memory) const noexcept { g_free(memory); }
};
using GText = std::unique_ptr<char, GFreeRelease>;

std::filesystem::path homeTrash() {
    return std::filesystem::path{g_get_user_data_dir()} / "Trash";
}

constexpr std::string_view infoSuffix = ".trashinfo";

// Before main(), so GIO never sees a relative XDG_DATA_HOME (XdgEnvironment.h).
[[maybe_unused]] const bool relativeXdgFoldersIgnored = (XdgEnvironment::ignoreRelativeFolders(), true);

[[noreturn]] void throwSystemError(int error) {
    throw Error(std::strerror(error));
}

// `name` with `number` put in before its first "." that does not lead it, in the manner of GIO's
// entries for a taken name: "archive.2.tar.gz", "notes.3", ".profile.2".
std::string numberedName(const std::string& name, unsigned number) {
    const std::size_t dot = name.find('.', 1);
    const std::string tag = "." + std::to_string(number);
    return dot == std::string::npos ? name + tag : name.substr(0, dot) + tag + name.substr(dot);
}

// The names an item called `name` tries in the Trash: its own first, then numbered ones. The number
// to try next is remembered per name, so moving many items of one name never walks past the numbers
// taken by the earlier ones again.
class EntryNames {
public:
    [[nodiscard]] std::string next(const std::string& name, unsigned attempt) {
        if (attempt == 0) {
            return name;
        }
        const std::scoped_lock lock{mutex_};
        unsigned& number = nextNumber_.try_emplace(name, 2).first->second;
        return numberedName(name, number++);
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, unsigned> nextNumber_;
};

EntryNames& entryNames() {
    static EntryNames names;
    return names;
}

// "[Trash Info]" with the original path, escaped as a URI path, and the local time of the move.
std::string infoText(const std::string& originalPath) {
    const GText escaped{g_uri_escape_string(originalPath.c_str(), "/", FALSE)};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char date[32] = {};
    (void)std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return std::string{"[Trash Info]\nPath="} + escaped.get() + "\nDeletionDate=" + date + "\n";
}

// Reserves the entry's name by making its info file (O_EXCL, so two movers never share a name).
// Returns 0, or the error: EEXIST when the name is taken.
int writeInfoFile(const std::filesystem::path& info, const std::string& text) {
    const int descriptor = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return errno;
    }
    const bool written = ::write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    int error = written ? 0 : (errno != 0 ? errno : EIO);
    if (::close(descriptor) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        (void)::unlink(info.c_str());
    }
    return error;
}

// Moves the item to `to` unless something stands there already. Returns 0, or the error: EEXIST when
// the place is taken. The item is named from its folder, so a path of any length moves.
int renameWithoutReplacing(const longpath::ParentFolder& from, const std::filesystem::path& to) {
    if (::renameat2(from.fd(), from.name.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL) {
        return errno;
    }
    // A file system without the no-replace flag: look first (an entry made between the look and the
    // rename would be replaced; only such file systems take that risk).
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) {
        return EEXIST;
    }
    return ::renameat(from.fd(), from.name.c_str(), AT_FDCWD, to.c_str()) == 0 ? 0 : errno;
}

// Moves the item into the user's own Trash when it lies on the home folder's volume and returns its
// entry there; absent when the item is on another volume. Throws with the system's description when
// the item may not move.
std::optional<std::string> moveIntoHomeTrash(const std::string& absolutePath,
                                             const longpath::ParentFolder& item, dev_t itemDevice) {
    struct stat home {};
    if (::stat(g_get_home_dir(), &home) != 0 || home.st_dev != itemDevice) {
        return std::nullopt;
    }
    const std::filesystem::path trash = homeTrash();
    const std::filesystem::path files = trash / "files";
    const std::filesystem::path info = trash / "info";
    for (const auto& folder : {files, info}) {
        if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
            throwSystemError(errno);
        }
    }
    struct stat trashFolder {};
    if (::stat(files.c_str(), &trashFolder) != 0 || trashFolder.st_dev != itemDevice) {
        return std::nullopt;
    }
    if (paths::isSameOrDescendant(files.native(), absolutePath)) {
        throw Error("This folder holds the Trash itself, so it cannot be moved into the Trash.");
    }
    const std::string name{paths::lastComponent(absolutePath)};
    const std::string text = infoText(absolutePath);
    for (unsigned attempt = 0;; ++attempt) {
        const std::string entry = entryNames().next(name, attempt);
        const std::filesystem::path infoFile = info / (entry + std::string{infoSuffix});
        const int reserved = writeInfoFile(infoFile, text);
        if (reserved == EEXIST) {
            continue;
        }
        if (reserved == ENAMETOOLONG) {
            return std::nullopt; // GIO then gives its own account of the name
        }
        if (reserved != 0) {
            throwSystemError(reserved);
        }
        const int error = renameWithoutReplacing(item, files / entry);
        if (error == 0) {
            return (files / entry).string();
        }
        (void)::unlink(infoFile.c_str());
        if (error == EXDEV) {
            return std::nullopt; // a bind mount of the home volume: GIO's way across
        }
        if (error != EEXIST) { // EEXIST: an entry left without its info file holds the name
            throwSystemError(error);
        }
    }
}

bool isUserId(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the item lies in a Trash already: the user's own (its files and info folders, or the Trash
// itself), or a volume's ($topdir/.Trash-$uid, $topdir/.Trash/$uid, any user's). Moving such an item
// into the Trash again would free nothing and leave its info file orphaned. The folder's links are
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
    const auto folder = longpath::parentFolder(absolutePath);
    struct stat item {};
    if (!folder || ::fstatat(folder->fd(), folder->name.c_str(), &item, AT_SYMLINK_NOFOLLOW) != 0) {
        throwSystemError(errno);
    }
    if (auto place = moveIntoHomeTrash(absolutePath, *folder, item.st_dev)) {
        return place;
    }
    const std::unique_ptr<GFile, GObjectRelease> file{g_file_new_for_path(absolutePath.c_str())};
    GError* rawError = nullptr;
    if (!g_file_trash(file.get(), nullptr, &rawError)) {
        const std::unique_ptr<GError, GErrorRelease> error{rawError};
        throw Error(error ? error->message : "The item could not be moved to the Trash.");
    }
    return std::nullopt;
}

} // namespace sorvane::platform::Trash
