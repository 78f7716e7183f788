#pragma once
// A chain of folders below a test's folder whose path is longer than the kernel takes in one call
// (PATH_MAX), built and removed through folder descriptors.

#include <sorvane/core/UniqueFd.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace sorvane::testfolders {

class DeepFolder {
public:
    // Folders of 200-character names below `base` until the path holds at least `length` characters.
    DeepFolder(const std::string& base, std::size_t length)
        : path_(base) {
        const std::string piece(200, 'd');
        folders_.emplace_back(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        while (path_.size() < length) {
            if (::mkdirat(folders_.back().get(), piece.c_str(), 0700) != 0) {
                throw std::runtime_error("mkdirat failed");
            }
            folders_.emplace_back(
                ::openat(folders_.back().get(), piece.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            path_ += "/" + piece;
        }
    }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;
    // Taken down from the bottom: the test folder's own removal works by path and stops at PATH_MAX.
    ~DeepFolder() {
        removeEntries(fd());
        const std::string piece(200, 'd');
        for (std::size_t level = folders_.size() - 1; level > 0; --level) {
            static_cast<void>(::unlinkat(folders_[level - 1].get(), piece.c_str(), AT_REMOVEDIR));
        }
    }

    // The whole path of the deepest folder.
    [[nodiscard]] const std::string& path() const noexcept { return path_; }
    // The deepest folder, for the *at calls that make what a test needs inside it.
    [[nodiscard]] int fd() const noexcept { return folders_.back().get(); }

private:
    // What a test made in the deepest folder: files and empty folders.
    static void removeEntries(int folder) {
        ::fchmod(folder, 0700);
        DIR* listing = ::fdopendir(::dup(folder));
        if (listing == nullptr) {
            return;
        }
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                static_cast<void>(
                    ::unlinkat(folder, name.c_str(), entry->d_type == DT_DIR ? AT_REMOVEDIR : 0));
            }
        }
        ::closedir(listing);
    }

    std::string path_;
    std::vector<UniqueFd> folders_;
};

} // namespace sorvane::testfolders
