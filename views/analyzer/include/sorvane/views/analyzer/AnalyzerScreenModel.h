#pragma once
// What the Analyzer screen computes from the store before it draws: the selected item, the banner's
// texts, the retry target, the summary's figures and the chart area's inputs. Plain functions of their
// arguments, without Qt, so every rule is tested without a window.

#include <sorvane/core/MountedVolume.h>
#include <sorvane/core/ScanResult.h>
#include <sorvane/core/TreeNode.h>
#include <sorvane/views/analyzer/AnalyzerItem.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvane::AnalyzerScreenModel {

// The item the inspector explains: the chosen one while it exists, else the first Docker item, else the
// first that is not the remainder, else the first; none for an empty list.
[[nodiscard]] const AnalyzerItem* selectedItem(const std::vector<AnalyzerItem>& items,
                                               const std::optional<std::string>& selectedID);
// The map's selection: the chosen id as it is (even one that names no item), else the fallback above.
[[nodiscard]] std::optional<std::string> mapSelection(const std::vector<AnalyzerItem>& items,
                                                      const std::optional<std::string>& selectedID);

// A cancelled or partial result carries a warning.
[[nodiscard]] bool showsWarning(const ScanResult& result);
[[nodiscard]] std::string warningTitle(const ScanResult& result);
// `shortPath` is the display form of the first skipped path.
[[nodiscard]] std::string warningDetail(const ScanResult& result, const std::string& home);
[[nodiscard]] std::optional<std::string> firstSkippedPath(const ScanResult& result);
// The folder "Retry folder" scans: the node at `path` when it is a folder of the tree, else the folder
// that holds `path`.
[[nodiscard]] std::string retryFolder(const std::string& path, const TreeNode& root);

// The header's target title: "~/" and the root's name for the home folder itself, else the short path.
[[nodiscard]] std::string targetTitle(const ScanResult& result, const std::string& home);
[[nodiscard]] bool isHomeTarget(const ScanResult& result, const std::string& home);

// A share of the scan in whole percent, halves away from zero; 0 for a total of 0.
[[nodiscard]] std::uint64_t roundedShare(std::uint64_t size, std::uint64_t total);

struct Summary {
    std::vector<AnalyzerItem> highlights;
    std::uint64_t rest = 0; // what the highlights leave of the total
    // Whole percent of the disk, truncated; absent without a volume of known capacity.
    std::optional<std::uint64_t> diskShare;
    std::optional<AnalyzerItem> largest; // the largest item that is not the remainder
    std::uint64_t largestShare = 0;
};
[[nodiscard]] Summary summary(const ScanResult& result, std::uint64_t total,
                              const std::vector<AnalyzerItem>& items,
                              const std::vector<MountedVolume>& volumes);
// The volume whose path is the target's longest leading folder, the earliest on ties.
[[nodiscard]] const MountedVolume* diskVolume(const std::vector<MountedVolume>& volumes,
                                              const std::string& targetPath);

// The third to the seventh item that is not the remainder.
[[nodiscard]] std::vector<AnalyzerItem> chips(const std::vector<AnalyzerItem>& items);
// The tree the map lays out: one child per item, keyed by the item's id.
[[nodiscard]] TreeNode mapTree(const std::vector<AnalyzerItem>& items, std::uint64_t total);
// The item whose slice of the ring's cumulative size scale holds `value`; none past the end.
[[nodiscard]] std::optional<std::string> ringSelection(const std::vector<AnalyzerItem>& items, double value);

} // namespace sorvane::AnalyzerScreenModel
