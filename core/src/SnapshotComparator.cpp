#include <sorvane/core/Paths.h>
#include <sorvane/core/SnapshotComparator.h>
#include <sorvane/core/Text.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace sorvane::SnapshotComparator {
namespace {

constexpr std::int64_t maxDelta = std::numeric_limits<std::int64_t>::max();

// After minus before, each side of zero held at 2^63 − 1, so it never overflows.
std::int64_t clampedDifference(std::uint64_t after, std::uint64_t before) {
    constexpr auto limit = static_cast<std::uint64_t>(maxDelta);
    if (after >= before) {
        return static_cast<std::int64_t>(std::min(after - before, limit));
    }
    return -static_cast<std::int64_t>(std::min(before - after, limit));
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    return b > maxDelta - a ? maxDelta : a + b;
}

// Normalised paths as views: into the scan itself when the path is already standard (the scanner's
// paths nearly always are), else into an arena owned here. The scans must outlive the normaliser.
class PathViews {
public:
    [[nodiscard]] std::string_view operator()(const std::string& path) {
        if (paths::isStandardized(path)) {
            return path;
        }
        // A deque never moves its elements, so views into them stay valid as it grows.
        return arena_.emplace_back(paths::standardized(path));
    }

private:
    std::deque<std::string> arena_;
};

// The normalised paths of a largest-files list, each marked once the other scan is found to know it.
class KnownPaths {
public:
    KnownPaths(const std::vector<FileEntry>& entries, PathViews& normalized) {
        paths_.reserve(entries.size());
        known_.reserve(entries.size());
        for (const FileEntry& entry : entries) {
            paths_.push_back(normalized(entry.path));
            known_.emplace(paths_.back(), false);
        }
    }

    void mark(std::string_view normalizedPath) {
        if (const auto found = known_.find(normalizedPath); found != known_.end()) {
            found->second = true;
        }
    }
    [[nodiscard]] bool isEmpty() const noexcept { return known_.empty(); }

    // The entries of the list whose path was never marked, in list order.
    [[nodiscard]] std::vector<FileEntry> unknownEntries(const std::vector<FileEntry>& entries) const {
        std::vector<FileEntry> out;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!known_.at(paths_[i])) {
                out.push_back(entries[i]);
            }
        }
        return out;
    }

private:
    std::vector<std::string_view> paths_;
    std::unordered_map<std::string_view, bool> known_;
};

// Folder sizes of a scan under their normalised paths; a later folder of the same path wins.
using FolderSizes = std::unordered_map<std::string_view, std::uint64_t>;

// One pass over the previous tree: its folder sizes, and which of the current large files it knew.
FolderSizes previousFolders(const ScanResult& previous, KnownPaths& currentLargest, PathViews& normalized) {
    FolderSizes folders;
    folders.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(previous.totalDirs + 1, 1U << 20U)));
    for (const FileEntry& entry : previous.largestFiles) {
        currentLargest.mark(normalized(entry.path));
    }
    walkTree(previous.root, [&](const TreeNode& node, std::size_t) {
        if (node.kind == NodeKind::dir) {
            folders.insert_or_assign(normalized(node.path), node.size);
        } else if (!currentLargest.isEmpty()) {
            currentLargest.mark(normalized(node.path));
        }
        return true;
    });
    return folders;
}

// The folders of the current tree whose growth their subfolders do not explain, children's entries
// before their parent's, in child order. Growth inside a growing subfolder is counted once, at the
// deepest folder that holds it. Also marks the previous large files the current tree still holds.
std::vector<SnapshotNodeDelta> folderGrowthDeltas(const TreeNode& root, const FolderSizes& previous,
                                                  KnownPaths& previousLargest, PathViews& normalized) {
    std::vector<SnapshotNodeDelta> entries;
    if (root.kind != NodeKind::dir) {
        previousLargest.mark(normalized(root.path));
        return entries;
    }
    const std::string_view rootPath = normalized(root.path);
    struct Frame {
        const TreeNode* node;
        std::size_t nextChild;
        std::int64_t childrenGrowth; // the children's positive growth, summed
    };
    std::vector<Frame> stack{{&root, 0, 0}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const auto children = frame.node->childSpan();
        if (frame.nextChild < children.size()) {
            const TreeNode& child = children[frame.nextChild++];
            if (child.kind == NodeKind::dir) {
                stack.push_back({&child, 0, 0});
            } else if (!previousLargest.isEmpty()) {
                previousLargest.mark(normalized(child.path));
            }
            continue;
        }
        const TreeNode& folder = *frame.node;
        const std::string_view path = normalized(folder.path);
        const auto before = previous.find(path);
        const std::uint64_t sizeBefore = before == previous.end() ? 0 : before->second;
        const std::int64_t growth = std::max<std::int64_t>(clampedDifference(folder.size, sizeBefore), 0);
        const std::int64_t unexplained = growth - frame.childrenGrowth;
        if (unexplained > 0 && path != rootPath) {
            entries.push_back(
                {folder.name, folder.path, NodeKind::dir, sizeBefore, folder.size, unexplained});
        }
        stack.pop_back();
        if (!stack.empty()) {
            stack.back().childrenGrowth = saturatingAdd(stack.back().childrenGrowth, growth);
        }
    }
    return entries;
}

// Larger growth first, then the Finder's order of paths, then the order of the walk; only the first
// `limit` are sorted, since the rest are dropped.
void sortFolderGrowth(std::vector<SnapshotNodeDelta>& entries, std::size_t limit) {
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    const auto kept = std::min(limit, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(kept), order.end(),
                      [&entries](std::size_t a, std::size_t b) {
                          const SnapshotNodeDelta& left = entries[a];
                          const SnapshotNodeDelta& right = entries[b];
                          if (left.sizeDelta != right.sizeDelta) {
                              return left.sizeDelta > right.sizeDelta;
                          }
                          const int byPath = text::localizedStandardCompare(left.path, right.path);
                          return byPath != 0 ? byPath < 0 : a < b;
                      });
    std::vector<SnapshotNodeDelta> sorted;
    sorted.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        sorted.push_back(std::move(entries[order[i]]));
    }
    entries = std::move(sorted);
}

// Larger files first, equal sizes in list order, at most `limit`.
std::vector<FileEntry> largestFirst(std::vector<FileEntry> entries, std::size_t limit) {
    std::ranges::stable_sort(entries, [](const FileEntry& a, const FileEntry& b) { return a.size > b.size; });
    if (entries.size() > limit) {
        entries.resize(limit);
    }
    return entries;
}

} // namespace

std::string normalizePath(std::string_view path) {
    // `standardized` already leaves no trailing "/" except on "/" itself.
    return paths::isStandardized(path) ? std::string{path} : paths::standardized(path);
}

SnapshotComparison compare(const ScanResult& previous, const ScanResult& current, std::size_t limit) {
    PathViews normalized;
    KnownPaths currentLargest{current.largestFiles, normalized};
    KnownPaths previousLargest{previous.largestFiles, normalized};
    for (const FileEntry& entry : current.largestFiles) {
        previousLargest.mark(normalized(entry.path));
    }

    const FolderSizes folders = previousFolders(previous, currentLargest, normalized);
    std::vector<SnapshotNodeDelta> growth =
        folderGrowthDeltas(current.root, folders, previousLargest, normalized);
    sortFolderGrowth(growth, limit);

    return SnapshotComparison{
        .previousScanId = previous.scanId,
        .currentScanId = current.scanId,
        .targetPath = current.targetPath,
        .previousScannedAt = previous.scannedAt,
        .currentScannedAt = current.scannedAt,
        .totalSizeDelta = clampedDifference(current.totalSize, previous.totalSize),
        .totalAllocatedDelta = clampedDifference(current.totalAllocated, previous.totalAllocated),
        .totalFilesDelta = clampedDifference(current.totalFiles, previous.totalFiles),
        .totalDirsDelta = clampedDifference(current.totalDirs, previous.totalDirs),
        .folderGrowth = std::move(growth),
        .newLargeFiles = largestFirst(currentLargest.unknownEntries(current.largestFiles), limit),
        .deletedLargeFiles = largestFirst(previousLargest.unknownEntries(previous.largestFiles), limit),
    };
}

} // namespace sorvane::SnapshotComparator
