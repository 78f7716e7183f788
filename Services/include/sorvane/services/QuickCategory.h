#pragma once
// One of the dashboard's quick cleanup categories (junk, Trash, Downloads) with its size and file count.

#include <sorvane/core/Date.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sorvane {

// Deliberately without equality: every assignment of the dashboard's list is a change.
struct QuickCategory {
    std::string key;                // "junk", "trash" or "downloads"; the identity
    std::string label;              // "Junk", "Trash" or "Downloads"
    std::string targetPath;         // the category's main folder
    std::vector<std::string> paths; // the folders whose contents are counted
    std::uint64_t bytes = 0;        // logical size of the regular files under `paths`
    std::uint64_t allocated = 0;    // what those files take on disk: what clearing them frees
    std::uint64_t itemCount = 0;    // regular files under `paths`
    Date scannedAt{};               // when the overview started; the same for all three

    [[nodiscard]] const std::string& id() const noexcept { return key; }
};

} // namespace sorvane
