#pragma once
// A temporary home with its own Trash, for the tests that really move files. GIO reads HOME and
// XDG_DATA_HOME once per process, so the first use sets them for the rest of the process.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sorvane/core/DeletionQueue.h>
#include <sorvane/core/FileIdentity.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorvane::testsupport {

class TrashHome {
public:
    [[nodiscard]] static const TrashHome& instance() {
        static const TrashHome home;
        return home;
    }
    [[nodiscard]] const std::filesystem::path& home() const noexcept { return home_; }
    [[nodiscard]] std::filesystem::path trashFiles() const { return home_ / "data" / "Trash" / "files"; }
    // A fresh folder for one test's items, on the same volume as the Trash.
    [[nodiscard]] std::filesystem::path freshFolder(const std::string& name) const {
        const auto folder = home_ / "items" / name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }
    // The names in the Trash.
    [[nodiscard]] std::size_t trashedCount() const {
        std::size_t count = 0;
        std::error_code ignored;
        for (std::filesystem::directory_iterator it{trashFiles(), ignored}, end; !ignored && it != end;
             it.increment(ignored)) {
            ++count;
        }
        return count;
    }

private:
    TrashHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sorvane-trash-home-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        home_ = pattern;
        ::setenv("HOME", home_.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
    }
    ~TrashHome() {
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }
    std::filesystem::path home_;
};

inline void writeFile(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream{path, std::ios::binary} << content;
}

// `count` new one-byte files in `folder` ("queued 0.log", ...) as the screens queue them, each with the
// node it is now: a queue whose move runs for a while.
inline std::vector<DeletionQueueItem> queuedNewFiles(const std::filesystem::path& folder, int count) {
    std::vector<DeletionQueueItem> queued;
    for (int i = 0; i < count; ++i) {
        const auto path = folder / ("queued " + std::to_string(i) + ".log");
        writeFile(path, "q");
        queued.push_back(DeletionQueueItem{CleanupCandidate{path.string(), path.filename().string(), 1, 1,
                                                            FileCategory::other, NodeKind::file},
                                           {},
                                           FileIdentity::at(path.string())});
    }
    return queued;
}

} // namespace sorvane::testsupport
