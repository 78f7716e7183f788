#include <sorvane/core/CountedNoun.h>
#include <sorvane/core/Format.h>
#include <sorvane/views/kit/LinuxWording.h>
#include <sorvane/views/overview/SmartScanModel.h>

#include <algorithm>

namespace sorvane::SmartScanModel {

Content content(const std::optional<SmartScanProgress>& progress,
                const std::optional<SmartScanResult>& result) {
    if (progress) {
        return Content::progress;
    }
    return result ? Content::result : Content::start;
}

std::uint64_t selectedBytes(const std::optional<SmartScanResult>& result, const Selection& selected) {
    return result ? result->selectedBytes(selected) : 0;
}

SummaryFigures summaryFigures(const std::optional<MountedVolume>& homeVolume, std::uint64_t selectedBytes,
                              const std::optional<SmartScanResult>& result, const Selection& selected) {
    SummaryFigures figures;
    if (homeVolume) {
        figures.totalCapacity = homeVolume->totalCapacity.value_or(0);
        figures.availableCapacity = homeVolume->availableCapacity.value_or(0);
        figures.usedSpace = homeVolume->usedCapacity().value_or(0);
    }
    figures.reclaimable = std::min(figures.usedSpace, selectedBytes);
    figures.projectedFree = std::min(figures.availableCapacity + figures.reclaimable, figures.totalCapacity);
    if (result) {
        figures.categories = result->categories.size();
        figures.selectedCategories = static_cast<std::size_t>(
            std::ranges::count_if(result->categories, [&](const SmartScanCategory& category) {
                return anySelected(category, selected);
            }));
    }
    return figures;
}

Selection safeSelection(const std::optional<SmartScanResult>& result) {
    Selection safe;
    if (result) {
        for (const auto& category : result->categories) {
            if (category.isSafe) {
                for (const auto& item : category.items) {
                    safe.insert(item.path);
                }
            }
        }
    }
    return safe;
}

bool allSelected(const SmartScanCategory& category, const Selection& selected) {
    return !category.items.empty() && std::ranges::all_of(category.items, [&](const SmartScanItem& item) {
        return selected.contains(item.path);
    });
}

bool anySelected(const SmartScanCategory& category, const Selection& selected) {
    return std::ranges::any_of(category.items,
                               [&](const SmartScanItem& item) { return selected.contains(item.path); });
}

Selection withCategory(Selection selected, const SmartScanCategory& category, bool on) {
    for (const auto& item : category.items) {
        if (on) {
            selected.insert(item.path);
        } else {
            selected.erase(item.path);
        }
    }
    return selected;
}

std::size_t shownItemCount(const SmartScanCategory& category, bool showAll) {
    return showAll ? category.items.size() : std::min(category.items.size(), shortListLength);
}

std::size_t hiddenCount(const SmartScanCategory& category) {
    return category.items.size() > shortListLength ? category.items.size() - shortListLength : 0;
}

std::string_view categorySymbol(std::string_view key) {
    if (key == "userCaches") {
        return "externaldrive";
    }
    if (key == "appLogs") {
        return "doc.text";
    }
    return "chevron.left.forwardslash.chevron.right";
}

std::string_view badgeTitle(bool isSafe) {
    return isSafe ? "\u2667 Safe" : "\u25B3 Review";
}

std::string progressTitle(const SmartScanProgress& progress) {
    return "Checking " + progress.label + "\u2026";
}

std::string progressCount(const SmartScanProgress& progress) {
    return std::to_string(progress.completed) + " of " + counted(progress.total, "category", "categories");
}

std::int64_t progressRange(const SmartScanProgress& progress) {
    return progress.total > 1 ? progress.total : 1;
}

std::string categoryCountLine(const SummaryFigures& figures) {
    return std::to_string(figures.selectedCategories) + " of " +
           counted(figures.categories, "category", "categories") + " selected";
}

std::string selectedLine(std::uint64_t selectedBytes) {
    return formatByteCount(selectedBytes) + " selected";
}

std::string moveButtonText(std::uint64_t selectedBytes) {
    return "Move " + formatByteCount(selectedBytes) + " to Trash";
}

std::string confirmationMessage(std::uint64_t selectedBytes) {
    return formatByteCount(selectedBytes) +
           std::string{LinuxWording::onLinux(" will be moved to the macOS Trash and can be restored there.")};
}

std::string caption(const std::optional<std::string>& deletionQueueMessage) {
    return deletionQueueMessage.value_or("Moved to Trash \u2014 restore anytime before you empty it");
}

std::string hiddenCountText(std::size_t hidden) {
    // The footer keeps its plural for every count, 1 included.
    return std::to_string(hidden) + " more items";
}

} // namespace sorvane::SmartScanModel
