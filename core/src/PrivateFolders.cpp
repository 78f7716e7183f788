#include <sorvane/core/Error.h>
#include <sorvane/core/PrivateFolders.h>

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace sorvane::privatefolders {
namespace {

[[noreturn]] void fail(const std::filesystem::path& folder, int error) {
    throw Error{"Could not create the folder \u201c" + folder.string() +
                "\u201d: " + std::system_category().message(error) + "."};
}

} // namespace

void create(const std::filesystem::path& folder) {
    std::filesystem::path prefix;
    for (const std::filesystem::path& component : folder) {
        prefix /= component;
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            fail(folder, errno);
        }
    }
    // The last name may exist as something other than a folder.
    std::error_code ignored;
    if (!std::filesystem::is_directory(folder, ignored)) {
        fail(folder, ENOTDIR);
    }
}

} // namespace sorvane::privatefolders
