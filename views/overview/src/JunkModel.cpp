#include <sorvane/core/CountedNoun.h>
#include <sorvane/core/ChartLayout.h>
#include <sorvane/core/Format.h>
#include <sorvane/core/Text.h>
#include <sorvane/views/overview/JunkModel.h>

#include <algorithm>

namespace sorvane::JunkModel {
namespace {

bool containsCaseless(std::string_view text, std::string_view loweredQuery) {
    return text::lowercased(text).find(loweredQuery) != std::string::npos;
}

bool isBelowOrAt(const std::string& path, const std::string& folder) {
    return path == folder ||
           (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

} // namespace

const ScanResult* cachesResult(const std::optional<ScanResult>& result, const std::string& cachePath) {
    return result && result->targetPath == cachePath ? &*result : nullptr;
}

bool isScanningCaches(bool scanning, const std::optional<std::string>& runningTarget,
                      const std::string& cachePath) {
    return scanning && runningTarget == cachePath;
}

Content content(const ScanResult* result, bool scanningCaches) {
    if (result != nullptr) {
        return Content::result;
    }
    return scanningCaches ? Content::scanning : Content::empty;
}

std::vector<TreeNode> nodes(const ScanResult* result, std::string_view query) {
    if (result == nullptr) {
        return {};
    }
    const auto children = result->root.childSpan();
    if (query.empty()) {
        return {children.begin(), children.end()};
    }
    const std::string lowered = text::lowercased(query);
    std::vector<TreeNode> kept;
    for (const TreeNode& child : children) {
        if (containsCaseless(child.name, lowered) || containsCaseless(child.path, lowered)) {
            kept.push_back(child);
        }
    }
    return kept;
}

std::optional<TreeNode> selected(const std::vector<TreeNode>& nodes,
                                 const std::optional<std::string>& selectedPath) {
    if (selectedPath) {
        const auto picked =
            std::ranges::find_if(nodes, [&](const TreeNode& node) { return node.path == *selectedPath; });
        if (picked != nodes.end()) {
            return *picked;
        }
    }
    const auto first = std::ranges::find_if(nodes, [](const TreeNode& node) { return !node.isGathered(); });
    return first != nodes.end() ? std::optional<TreeNode>{*first} : std::nullopt;
}

std::vector<TreeNode> cleanable(const std::vector<TreeNode>& nodes) {
    std::vector<TreeNode> kept;
    std::ranges::copy_if(nodes, std::back_inserter(kept),
                         [](const TreeNode& node) { return !node.isGathered(); });
    return kept;
}

std::vector<RecentScan> history(const std::vector<RecentScan>& recentScans, const std::string& cachePath) {
    std::vector<RecentScan> newestFirst;
    for (const RecentScan& scan : recentScans) {
        if (scan.targetPath == cachePath && newestFirst.size() < historyLength) {
            newestFirst.push_back(scan);
        }
    }
    return {newestFirst.rbegin(), newestFirst.rend()};
}

std::optional<std::uint64_t> growth(const std::optional<SnapshotComparison>& comparison) {
    if (!comparison || comparison->totalSizeDelta < 1) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(comparison->totalSizeDelta);
}

std::uint64_t HistoryBar::total() const {
    std::uint64_t sum = 0;
    for (const std::uint64_t size : sizes) {
        sum = size > UINT64_MAX - sum ? UINT64_MAX : sum + size;
    }
    return sum;
}

std::vector<HistoryBar> historyBars(const std::vector<RecentScan>& history,
                                    std::string (*label)(std::uint64_t scannedAtMs)) {
    std::vector<HistoryBar> bars;
    for (const RecentScan& scan : history) {
        std::string text = label(scan.scannedAt);
        auto bar = std::ranges::find_if(bars, [&](const HistoryBar& shown) { return shown.label == text; });
        if (bar == bars.end()) {
            bars.push_back(HistoryBar{std::move(text), {}, std::nullopt});
            bar = std::prev(bars.end());
        }
        if (scan.id == history.back().id) {
            bar->latest = bar->sizes.size();
        }
        bar->sizes.push_back(scan.totalSize);
    }
    return bars;
}

int shareOfCaches(std::uint64_t folderSize, const ScanResult* result) {
    if (result == nullptr || result->totalSize == 0) {
        return 0;
    }
    return static_cast<int>(static_cast<double>(folderSize) / static_cast<double>(result->totalSize) * 100.0);
}

std::vector<SnapshotNodeDelta> folderGrowth(const std::optional<SnapshotComparison>& comparison,
                                            const std::string& folderPath, std::size_t limit) {
    std::vector<SnapshotNodeDelta> found;
    if (!comparison) {
        return found;
    }
    for (const SnapshotNodeDelta& delta : comparison->folderGrowth) {
        if (found.size() == limit) {
            break;
        }
        if (isBelowOrAt(delta.path, folderPath)) {
            found.push_back(delta);
        }
    }
    return found;
}

std::vector<TreemapTile> mapTiles(const TreeNode& root, const std::vector<TreeNode>& nodes, double width,
                                  double height) {
    std::uint64_t size = 0;
    for (const TreeNode& node : nodes) {
        size = node.size > UINT64_MAX - size ? UINT64_MAX : size + node.size;
    }
    const TreeNode layoutRoot{root.name,
                              root.path,
                              root.kind,
                              size,
                              root.allocated,
                              root.category,
                              root.mtimeMs,
                              std::nullopt,
                              std::nullopt,
                              0,
                              unknownUid,
                              true,
                              false,
                              static_cast<std::int64_t>(nodes.size()),
                              TreeNodeList(nodes),
                              std::nullopt,
                              std::nullopt};
    return ChartLayout::treemapTiles(layoutRoot, ChartRect{0, 0, width, height});
}

bool showsTileText(const ChartRect& tile) {
    return tile.width > 90 && tile.height > 42;
}

ChartRect blockRect(const ChartRect& tile) {
    const double width = std::max(0.0, tile.width - 3);
    const double height = std::max(0.0, tile.height - 3);
    // Centred on the tile, so neighbouring blocks show the gap between them.
    return ChartRect{tile.x + (tile.width - width) / 2, tile.y + (tile.height - height) / 2, width, height};
}

std::string emptyDescription(const std::optional<std::string>& otherScanFolder) {
    if (!otherScanFolder) {
        return "Rescan your app caches to see their sizes.";
    }
    return "A scan of " + *otherScanFolder + " is running. Rescan your app caches when it ends.";
}

std::string subtitle(const std::string& shortCachePath, const ScanResult* result,
                     std::string (*groupedNumber)(std::uint64_t)) {
    if (result == nullptr) {
        return shortCachePath;
    }
    return shortCachePath + " \u00B7 " + groupedNumber(result->totalFiles) + " " +
           std::string{countNoun(result->totalFiles, "file", "files")} + " \u00B7 " +
           groupedNumber(result->totalDirs) + " " +
           std::string{countNoun(result->totalDirs, "folder", "folders")} + " \u00B7 " +
           std::to_string(result->durationMs / 1000) + " s";
}

std::string progressLine(const ScanProgress& progress, std::string (*groupedNumber)(std::uint64_t)) {
    return groupedNumber(progress.files) + " " + std::string{countNoun(progress.files, "file", "files")} +
           " \u00B7 " + formatByteCount(progress.bytes);
}

std::string growthBadgeTitle(std::uint64_t growth) {
    return "\u2197 +" + formatByteCount(growth) + " since last scan";
}

std::string historyCountText(std::size_t scans) {
    return counted(scans, "saved cache scan", "saved cache scans");
}

std::string shareText(int share) {
    return std::to_string(share) + "% of caches";
}

std::string growthText(std::int64_t sizeDelta) {
    return "+" + formatByteCount(static_cast<std::uint64_t>(std::max<std::int64_t>(sizeDelta, 0)));
}

std::string blockHelp(const TreeNode& folder) {
    return folder.name + " \u00B7 " + formatByteCount(folder.size);
}

std::string blockAccessibleName(const TreeNode& folder) {
    return folder.name + ", " + formatByteCount(folder.size);
}

} // namespace sorvane::JunkModel
