#include <sorvane/core/ProgressiveScan.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <unordered_map>
#include <vector>

namespace sorvane::ProgressiveScan {
namespace {

constexpr std::size_t maxLargestFiles = 500;

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    constexpr auto max = std::numeric_limits<std::uint64_t>::max();
    return a > max - b ? max : a + b;
}

const TreeNode* findNodePointer(std::string_view path, const TreeNode& root) {
    const TreeNode* found = nullptr;
    walkTree(root, [&](const TreeNode& node, std::size_t) {
        if (found == nullptr && node.path == path) {
            found = &node;
        }
        return found == nullptr;
    });
    return found;
}

// `node` with new children and what derives from them; every other field is kept.
TreeNode withChildren(const TreeNode& node, std::vector<TreeNode> children) {
    TreeNode rebuilt = node;
    rebuilt.size = 0;
    rebuilt.allocated = 0;
    rebuilt.isComplete = true;
    for (const TreeNode& child : children) {
        rebuilt.size = saturatingAdd(rebuilt.size, child.size);
        rebuilt.allocated = saturatingAdd(rebuilt.allocated, child.allocated);
        rebuilt.isComplete = rebuilt.isComplete && child.isComplete;
    }
    rebuilt.isResumable = false;
    rebuilt.children = TreeNodeList{std::move(children)};
    return rebuilt;
}

// A folder being rebuilt: its children are copied into `rebuilt` only once one of them has changed,
// so branches without the path are shared, never copied.
struct Frame {
    explicit Frame(const TreeNode& folder)
        : node(&folder) {}

    const TreeNode* node;
    std::size_t nextChild = 0;
    bool changed = false;
    std::vector<TreeNode> rebuilt;

    // Takes the outcome for the child just visited: its new value, or none when it is unchanged.
    void settleChild(std::optional<TreeNode> newChild) {
        const auto children = node->childSpan();
        const std::size_t index = nextChild - 1;
        if (newChild) {
            if (!changed) {
                rebuilt.reserve(children.size());
                rebuilt.assign(children.begin(), children.begin() + static_cast<std::ptrdiff_t>(index));
                changed = true;
            }
            rebuilt.push_back(std::move(*newChild));
        } else if (changed) {
            rebuilt.push_back(children[index]);
        }
    }
};

// Each sub-scan entry replaces the base entry of its path or is added; larger files first, equal
// sizes by path. Keys view the inputs, which stay put while `merged` grows and is overwritten.
std::vector<FileEntry> mergeLargestFiles(const std::vector<FileEntry>& base,
                                         const std::vector<FileEntry>& added) {
    std::vector<FileEntry> merged = base;
    std::unordered_map<std::string_view, std::size_t> indexByPath;
    indexByPath.reserve(base.size() + added.size());
    for (std::size_t i = 0; i < base.size(); ++i) {
        indexByPath.emplace(base[i].path, i);
    }
    for (const FileEntry& entry : added) {
        const auto [found, isNew] = indexByPath.emplace(entry.path, merged.size());
        if (isNew) {
            merged.push_back(entry);
        } else {
            merged[found->second] = entry;
        }
    }
    const auto largerFirst = [](const FileEntry& a, const FileEntry& b) {
        return a.size != b.size ? a.size > b.size : a.path < b.path;
    };
    const auto kept = std::min(merged.size(), maxLargestFiles);
    std::partial_sort(merged.begin(), merged.begin() + static_cast<std::ptrdiff_t>(kept), merged.end(),
                      largerFirst);
    merged.resize(kept);
    return merged;
}

std::vector<std::string> mergeSkippedPaths(const std::optional<std::vector<std::string>>& base,
                                           const std::optional<std::vector<std::string>>& added,
                                           std::string_view path) {
    std::string below{path};
    if (!below.ends_with('/')) {
        below += '/';
    }
    std::vector<std::string> merged;
    if (base) {
        std::ranges::copy_if(*base, std::back_inserter(merged), [&](const std::string& skipped) {
            return skipped != path && !skipped.starts_with(below);
        });
    }
    if (added) {
        merged.insert(merged.end(), added->begin(), added->end());
    }
    std::ranges::sort(merged);
    // Not std::ranges::unique: clang 14 (the fuzz build) rejects libstdc++ 12's subrange it returns.
    merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
    return merged;
}

} // namespace

bool needsLoading(const TreeNode& node) noexcept {
    return node.kind == NodeKind::dir && node.isResumable;
}

std::optional<std::string> nextUnloadedPath(const TreeNode& root, std::span<const std::string> prioritizing,
                                            const std::unordered_set<std::string>& excluding) {
    const std::unordered_set<std::string_view> prioritized{prioritizing.begin(), prioritizing.end()};
    const TreeNode* firstCandidate = nullptr;
    std::deque<const TreeNode*> queue{&root};
    while (!queue.empty()) {
        const TreeNode& node = *queue.front();
        queue.pop_front();
        if (needsLoading(node) && !excluding.contains(node.path)) {
            if (prioritized.contains(node.path)) {
                return node.path;
            }
            if (firstCandidate == nullptr) {
                firstCandidate = &node;
            }
        }
        for (const TreeNode& child : node.childSpan()) {
            queue.push_back(&child);
        }
    }
    return firstCandidate == nullptr ? std::nullopt : std::optional<std::string>{firstCandidate->path};
}

std::optional<TreeNode> findNode(std::string_view path, const TreeNode& root) {
    const TreeNode* found = findNodePointer(path, root);
    return found == nullptr ? std::nullopt : std::optional<TreeNode>{*found};
}

TreeNode replacingSubtree(const TreeNode& root, std::string_view path, const TreeNode& replacement) {
    if (root.path == path) {
        return replacement;
    }
    std::vector<Frame> stack;
    stack.emplace_back(root);
    while (true) {
        Frame& frame = stack.back();
        const auto children = frame.node->childSpan();
        if (frame.nextChild < children.size()) {
            const TreeNode& child = children[frame.nextChild++];
            if (child.path == path) {
                // A replacement equal to the node it replaces changes nothing, ancestors included.
                frame.settleChild(child == replacement ? std::nullopt : std::optional<TreeNode>{replacement});
            } else if (child.childSpan().empty()) {
                frame.settleChild(std::nullopt);
            } else {
                stack.emplace_back(child); // invalidates `frame`
            }
            continue;
        }
        std::optional<TreeNode> outcome;
        if (frame.changed) {
            outcome = withChildren(*frame.node, std::move(frame.rebuilt));
        }
        stack.pop_back();
        if (stack.empty()) {
            return outcome ? std::move(*outcome) : root;
        }
        stack.back().settleChild(std::move(outcome));
    }
}

ScanResult merging(const ScanResult& base, const ScanResult& subtree, std::string_view path) {
    ScanResult merged;
    merged.scanId = base.scanId;
    merged.targetPath = base.targetPath;
    merged.root = replacingSubtree(base.root, path, subtree.root);
    merged.totalSize = merged.root.size;
    merged.totalAllocated = merged.root.allocated;
    merged.totalFiles = saturatingAdd(base.totalFiles, subtree.totalFiles);

    // The grafted folder was counted by both scans.
    std::uint64_t baseDirs = base.totalDirs;
    const TreeNode* replaced = findNodePointer(path, base.root);
    if (replaced != nullptr && replaced->kind == NodeKind::dir && baseDirs > 0) {
        --baseDirs;
    }
    merged.totalDirs = saturatingAdd(baseDirs, subtree.totalDirs);

    merged.largestFiles = mergeLargestFiles(base.largestFiles, subtree.largestFiles);
    merged.errors = saturatingAdd(base.errors, subtree.errors);
    merged.cancelled = base.cancelled || subtree.cancelled;
    merged.durationMs = base.durationMs;
    merged.scannedAt = base.scannedAt;
    const ScanTimings baseTimings = base.timings.value_or(ScanTimings{});
    const ScanTimings subtreeTimings = subtree.timings.value_or(ScanTimings{});
    merged.timings = ScanTimings{baseTimings.walkDurationMs + subtreeTimings.walkDurationMs,
                                 baseTimings.serializeDurationMs + subtreeTimings.serializeDurationMs};
    merged.skippedCloudPaths = mergeSkippedPaths(base.skippedCloudPaths, subtree.skippedCloudPaths, path);
    return merged;
}

ScanResult settingDuration(ScanResult result, std::uint64_t durationMs) {
    result.durationMs = durationMs;
    return result;
}

} // namespace sorvane::ProgressiveScan
