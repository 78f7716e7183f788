#pragma once
// One group of the Old & Large screen: the old files of one application, photo library, library
// folder or top-level project folder (or one file, when grouping by file). Built by
// `OldFileSelection::groups` only.

#include <sorvane/core/FileEntry.h>

#include <string>
#include <vector>

namespace sorvane {

struct OldFileGroup {
    std::string path;             // the group key, and the group's identity
    std::string title;            // the key's last component
    std::vector<FileEntry> files; // larger first
    // The key is, or lies inside, an application or a photo library: its files belong together and
    // stay, so the screen offers no review.
    bool keep = false;

    [[nodiscard]] const std::string& id() const noexcept { return path; }

    friend bool operator==(const OldFileGroup&, const OldFileGroup&) = default;
};

} // namespace sorvane
