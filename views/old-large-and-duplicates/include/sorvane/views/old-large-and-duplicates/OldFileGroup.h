#pragma once
// One group of the Old & Large screen: the old files of one application, photo library, library
// folder or top-level project folder (or one file, when grouping by file). Built by
// `OldFileSelection::groups` only.

#include <sorvane/core/FileEntry.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace sorvane {

// Entries of a result's largest-files list, not copies: the screen only reads them, and copying a
// hundred thousand entries on every drawing cost more than choosing and grouping them. Valid while
// that result stays unchanged (the screen rebuilds when the store's result changes).
using OldFileList = std::vector<std::reference_wrapper<const FileEntry>>;

struct OldFileGroup {
    std::string path;  // the group key, and the group's identity
    std::string title; // the key's last component
    OldFileList files; // larger first
    // The key is, or lies inside, an application or a photo library: its files belong together and
    // stay, so the screen offers no review.
    bool keep = false;

    [[nodiscard]] const std::string& id() const noexcept { return path; }

    // Groups are equal when their entries are, wherever those are kept.
    friend bool operator==(const OldFileGroup& a, const OldFileGroup& b) {
        return a.path == b.path && a.title == b.title && a.keep == b.keep &&
               std::ranges::equal(a.files, b.files, std::equal_to<FileEntry>{});
    }
};

} // namespace sorvane
