#pragma once
// Iterative walks of folder trees through directory descriptors: names come from getdents64 and
// entries are examined relative to their folder's descriptor, so no path is resolved per file. Below
// the root, symbolic links are never followed and packages never entered.

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>

namespace sorvane::folderwalk {

enum class EntryType : std::uint8_t { directory, regularFile, symbolicLink, other };

// One entry of a folder, valid only during the visitor's call.
struct Entry {
    // For *at() calls: `directoryFd` is the folder's descriptor and `relativeName` the entry's name, or
    // AT_FDCWD and the full path when the walk had to close the folder (very deep trees).
    int directoryFd = -1;
    const char* relativeName = nullptr;
    std::string_view folderPath;
    std::string_view name;
    EntryType type = EntryType::other;

    [[nodiscard]] std::string path() const;
};

using Visitor = std::function<void(const Entry&)>;

enum class Outcome {
    finished,
    stopped,      // a stop was requested; the walk ended before the next entry
    unopenedRoot, // the root is not a folder that can be opened
};

// Visits the regular files below `root` in pre-order: a folder's files are visited right where the
// folder is met, before the entries that follow it. Hidden entries are included. Folders that cannot
// be opened or read are skipped. Stops are noticed before each entry.
[[nodiscard]] Outcome walkRegularFiles(const std::string& root, const std::stop_token& stop,
                                       const Visitor& visitor);

// Visits the direct entries of `folder` in listing order, without "." and "..". False when the folder
// cannot be opened.
[[nodiscard]] bool listFolder(const std::string& folder, const Visitor& visitor);

// Whether a folder of this name is a package (its contents are never walked).
[[nodiscard]] bool isPackageName(std::string_view name);

} // namespace sorvane::folderwalk
