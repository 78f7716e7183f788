#pragma once
// One entry found at the top level of a Smart Scan place, offered for moving to the Trash.

#include <sorvane/core/Date.h>
#include <sorvane/core/FileCategory.h>
#include <sorvane/core/FileIdentity.h>

#include <cstdint>
#include <optional>
#include <string>

namespace sorvane {

struct SmartScanItem {
    std::string name;
    std::string path;       // the identity, also in the store's selection
    std::uint64_t size = 0; // a folder's total of regular files below it, a file's size; never 0
    bool isDirectory = false;
    FileCategory category = FileCategory::other;
    Date modifiedAt = distantPast; // distantPast when the file system gives none
    // The entry as the walk read it, before sizing a folder's contents; it moves to the Trash only
    // while its path still names that node. None for an item the walk did not read.
    std::optional<FileIdentity> identity = std::nullopt;
    // The bytes its files take on disk, which is what moving it to the Trash frees: less than `size` for
    // a sparse file, 0 for one with nothing written.
    std::uint64_t allocated = 0;

    [[nodiscard]] const std::string& id() const noexcept { return path; }

    friend bool operator==(const SmartScanItem&, const SmartScanItem&) = default;
};

} // namespace sorvane
