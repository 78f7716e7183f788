#pragma once
// What the Smart Scan screen computes from the store before it draws: which state shows, the figures
// of the summary card, the cards' values and the texts built from them. Plain functions, no widgets,
// recomputed on every redraw.

#include <sorvane/core/MountedVolume.h>
#include <sorvane/services/SmartScanProgress.h>
#include <sorvane/services/SmartScanResult.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace sorvane::SmartScanModel {

using Selection = std::unordered_set<std::string>;
using IsSelectedFn = std::function<bool(const std::string& path)>;

// The content the screen shows, by precedence: a running walk, a result, else the start panel.
enum class Content { progress, result, start };
[[nodiscard]] Content content(const std::optional<SmartScanProgress>& progress,
                              const std::optional<SmartScanResult>& result);

// The bytes the selection frees. A path is counted once: an item listed twice, or lying inside another
// selected item (a log folder inside the caches), adds nothing more.
[[nodiscard]] std::uint64_t selectedBytes(const std::optional<SmartScanResult>& result,
                                          const Selection& selected);

// The summary card's figures, on the volume that holds the home folder (where every place lies).
struct SummaryFigures {
    std::uint64_t totalCapacity = 0;
    std::uint64_t availableCapacity = 0;
    std::uint64_t usedSpace = 0;
    std::uint64_t reclaimable = 0;      // of the selection, at most the used space
    std::uint64_t projectedFree = 0;    // available plus reclaimable, at most the total
    std::size_t selectedCategories = 0; // categories with at least one selected item
    std::size_t categories = 0;
    friend bool operator==(const SummaryFigures&, const SummaryFigures&) = default;
};
[[nodiscard]] SummaryFigures summaryFigures(const std::optional<MountedVolume>& homeVolume,
                                            std::uint64_t selectedBytes,
                                            const std::optional<SmartScanResult>& result,
                                            const Selection& selected);

// The paths of every item of every safe category: what "Select all safe" selects.
[[nodiscard]] Selection safeSelection(const std::optional<SmartScanResult>& result);

// A card's values.
inline constexpr std::size_t shortListLength = 5;
[[nodiscard]] bool allSelected(const SmartScanCategory& category, const Selection& selected);
[[nodiscard]] bool anySelected(const SmartScanCategory& category, const Selection& selected);
// The selection with every item of `category` added (`on`) or taken out; other paths stay.
[[nodiscard]] Selection withCategory(Selection selected, const SmartScanCategory& category, bool on);
[[nodiscard]] std::size_t shownItemCount(const SmartScanCategory& category, bool showAll);
// Items beyond the short list; 0 when the category has no footer.
[[nodiscard]] std::size_t hiddenCount(const SmartScanCategory& category);
[[nodiscard]] std::string_view categorySymbol(std::string_view key);
[[nodiscard]] std::string_view badgeTitle(bool isSafe);

// The screen's texts built from values.
[[nodiscard]] std::string progressTitle(const SmartScanProgress& progress);
[[nodiscard]] std::string progressCount(const SmartScanProgress& progress);
// The bar's range: the reported total when above 1, else 1.
[[nodiscard]] std::int64_t progressRange(const SmartScanProgress& progress);
[[nodiscard]] std::string categoryCountLine(const SummaryFigures& figures);
[[nodiscard]] std::string selectedLine(std::uint64_t selectedBytes);
[[nodiscard]] std::string moveButtonText(std::uint64_t selectedBytes);
[[nodiscard]] std::string confirmationMessage(std::uint64_t selectedBytes);
// The store's report of the last move when there is one, else the default line.
[[nodiscard]] std::string caption(const std::optional<std::string>& deletionQueueMessage);
[[nodiscard]] std::string hiddenCountText(std::size_t hidden);

} // namespace sorvane::SmartScanModel
