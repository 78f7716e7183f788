#pragma once
// What the navigation rail shows, computed from the store's values without any widget.

#include <optional>
#include <sorvane/core/MountedVolume.h>
#include <sorvane/services/QuickCategory.h>
#include <sorvane/store/AppSection.h>
#include <string>
#include <vector>

namespace sorvane::RailModel {

// The rows of the top group and the cleanup group; the Analyzer row follows the top group only
// while it is the section shown.
[[nodiscard]] std::vector<AppSection> topRows(AppSection shown);
[[nodiscard]] std::vector<AppSection> cleanupRows();

// The first quick category of the section's key: its size, or "Empty" for none.
[[nodiscard]] std::optional<std::string> sectionBadge(const std::vector<QuickCategory>& categories,
                                                      AppSection section);

// The start-up volume whose free space the rail and the tray menu show: the one that holds
// `homeFolder` (the mount point that is its longest leading path). On Linux "/" is often not where
// the user's files are.
[[nodiscard]] std::optional<MountedVolume> startupVolume(const std::vector<MountedVolume>& volumes,
                                                         const std::string& homeFolder);

// The start-up volume, else the first listed; none for an empty list.
[[nodiscard]] std::optional<MountedVolume> railVolume(const std::vector<MountedVolume>& volumes,
                                                      const std::string& homeFolder);

struct FreeSpace {
    std::uint64_t usedBytes;      // 0 when unknown
    std::uint64_t availableBytes; // 0 when unknown
    int usedPercent;              // truncated toward zero; 0 when the total is unknown or 0
    std::string freeText;         // "<available> free of <total>"
    friend bool operator==(const FreeSpace&, const FreeSpace&) = default;
};
[[nodiscard]] FreeSpace freeSpace(const MountedVolume& volume);

} // namespace sorvane::RailModel
