#pragma once
// What the Junk screen computes from the store before it draws: the caches scan it shows, the folders
// the filter leaves, the picked folder, the saved scans of the caches folder, and the figures and texts
// of its summary, map and inspector. Plain functions, no widgets, recomputed on every redraw.

#include <sorvane/core/ChartRect.h>
#include <sorvane/core/RecentScan.h>
#include <sorvane/core/ScanProgress.h>
#include <sorvane/core/ScanResult.h>
#include <sorvane/core/SnapshotComparison.h>
#include <sorvane/core/TreeNode.h>
#include <sorvane/core/TreemapTile.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::JunkModel {

// The store's result when it is the scan of `cachePath` (exact text: a trailing "/" or another letter
// case is another folder), else null. A partial result counts like a finished one.
[[nodiscard]] const ScanResult* cachesResult(const std::optional<ScanResult>& result,
                                             const std::string& cachePath);

// Whether the store's running scan is the caches folder's: a Home or volume scan started elsewhere is
// neither shown as a caches scan nor cancelled from this screen. `runningTarget` is the folder the
// store is scanning, absent when idle.
[[nodiscard]] bool isScanningCaches(bool scanning, const std::optional<std::string>& runningTarget,
                                    const std::string& cachePath);

// The content the screen shows, by precedence.
enum class Content { result, scanning, empty };
[[nodiscard]] Content content(const ScanResult* result, bool scanningCaches);

// The root's direct children, in the root's order, that hold `query` in their name or path (caseless);
// all of them for an empty query. Gathered "Smaller items" nodes stay.
[[nodiscard]] std::vector<TreeNode> nodes(const ScanResult* result, std::string_view query);
// The folder at `selectedPath`, else the first folder that is not gathered, else none.
[[nodiscard]] std::optional<TreeNode> selected(const std::vector<TreeNode>& nodes,
                                               const std::optional<std::string>& selectedPath);
// What "Clean caches" queues: the folders that are not gathered, in order.
[[nodiscard]] std::vector<TreeNode> cleanable(const std::vector<TreeNode>& nodes);

// The saved scans of the caches folder: the six newest of `recentScans` (newest first), oldest first.
inline constexpr std::size_t historyLength = 6;
[[nodiscard]] std::vector<RecentScan> history(const std::vector<RecentScan>& recentScans,
                                              const std::string& cachePath);

// The growth of the caches since the previous saved scan, when they grew at all.
[[nodiscard]] std::optional<std::uint64_t> growth(const std::optional<SnapshotComparison>& comparison);

// One bar of the size chart: the scans whose times read the same share it, stacked in order.
struct HistoryBar {
    std::string label;                 // the scans' time, abbreviated date and short time
    std::vector<std::uint64_t> sizes;  // each scan's total, bottom up
    std::optional<std::size_t> latest; // which of them is the newest scan of the chart
    [[nodiscard]] std::uint64_t total() const;
    friend bool operator==(const HistoryBar&, const HistoryBar&) = default;
};
// `label` reads one scan's time (ms since 1970); the bars run oldest left.
[[nodiscard]] std::vector<HistoryBar> historyBars(const std::vector<RecentScan>& history,
                                                  std::string (*label)(std::uint64_t scannedAtMs));

// The inspector's figures for one folder.
[[nodiscard]] int shareOfCaches(std::uint64_t folderSize, const ScanResult* result);
// The comparison's folder growth at or below `folderPath`, largest first, at most `limit` of them.
inline constexpr std::size_t growthListLength = 5;
[[nodiscard]] std::vector<SnapshotNodeDelta> folderGrowth(const std::optional<SnapshotComparison>& comparison,
                                                          const std::string& folderPath,
                                                          std::size_t limit = growthListLength);

// The map's tiles for `nodes` over a W by H area: one per folder with bytes (or still incomplete).
[[nodiscard]] std::vector<TreemapTile> mapTiles(const TreeNode& root, const std::vector<TreeNode>& nodes,
                                                double width, double height);
// Whether a tile is large enough for its name and size.
[[nodiscard]] bool showsTileText(const ChartRect& tile);
// A block is its tile less the 3-point gap to its neighbours, never negative.
[[nodiscard]] ChartRect blockRect(const ChartRect& tile);

// The screen's texts built from values. `shortCachePath` is the caches folder as the user reads it.
[[nodiscard]] std::string subtitle(const std::string& shortCachePath, const ScanResult* result,
                                   std::string (*groupedNumber)(std::uint64_t));
[[nodiscard]] std::string progressLine(const ScanProgress& progress,
                                       std::string (*groupedNumber)(std::uint64_t));
// The empty state's description: while a scan of another folder (`otherScanFolder`, as the user reads
// it) runs, which one, and that Rescan waits for it.
[[nodiscard]] std::string emptyDescription(const std::optional<std::string>& otherScanFolder);
[[nodiscard]] std::string growthBadgeTitle(std::uint64_t growth);
[[nodiscard]] std::string historyCountText(std::size_t scans);
[[nodiscard]] std::string shareText(int share);
[[nodiscard]] std::string growthText(std::int64_t sizeDelta);
// The map block's hover text and accessible name.
[[nodiscard]] std::string blockHelp(const TreeNode& folder);
[[nodiscard]] std::string blockAccessibleName(const TreeNode& folder);

} // namespace sorvane::JunkModel
