#include <sorvane/core/ScanFilterMatcher.h>
#include <sorvane/core/ScanSearchIndex.h>

#include <algorithm>
#include <optional>
#include <variant>
#include <vector>

namespace sorvane::ScanSearchIndex {
namespace {

struct Totals {
    std::uint64_t size = 0;
    std::uint64_t files = 0;
    std::uint64_t dirs = 0;
    std::int64_t matches = 0;
};

// A copy of `node` with its own fields kept and the sizes and children given.
TreeNode resized(const TreeNode& node, std::uint64_t size, std::uint64_t allocated,
                 std::optional<TreeNodeList> children) {
    const std::optional<std::int64_t> childCount =
        children ? std::optional<std::int64_t>{static_cast<std::int64_t>(children->size())} : std::nullopt;
    return TreeNode{node.name,        node.path,       node.kind,        size,         allocated,
                    node.category,    node.mtimeMs,    node.birthtimeMs, node.atimeMs, node.mode,
                    node.uid,         node.isComplete, node.isResumable, childCount,   std::move(children),
                    node.isAggregate, node.itemCount};
}

// What became of one node that stays: the node itself, unchanged, or a pruned copy. Unchanged nodes
// are not copied, so a folder whose children all stay unchanged keeps sharing its list: a query that
// names a folder then costs a walk of its subtree, not a copy of it.
using Kept = std::variant<const TreeNode*, TreeNode>;

const TreeNode& nodeOf(const Kept& kept) {
    return std::holds_alternative<const TreeNode*>(kept) ? *std::get<const TreeNode*>(kept)
                                                         : std::get<TreeNode>(kept);
}

TreeNodeList listOf(std::vector<Kept> kept) {
    std::vector<TreeNode> nodes;
    nodes.reserve(kept.size());
    for (Kept& child : kept) {
        if (auto* unchanged = std::get_if<const TreeNode*>(&child)) {
            nodes.push_back(**unchanged);
        } else {
            nodes.push_back(std::move(std::get<TreeNode>(child)));
        }
    }
    return TreeNodeList{std::move(nodes)};
}

// Whether the node's child count is the number of children it lists, as every pruned node's is.
bool countsWhatItLists(const TreeNode& node) {
    return node.children ? node.childCount == static_cast<std::int64_t>(node.children->size())
                         : !node.childCount;
}

// The pruned node, given what stays of its children; absent when neither it nor any of them passes.
std::optional<Kept> pruned(const TreeNode& node, bool passes, std::vector<Kept> kept) {
    if (kept.empty()) {
        if (!passes) {
            return std::nullopt;
        }
        if (countsWhatItLists(node)) {
            return Kept{&node};
        }
        return resized(node, node.size, node.allocated, node.children);
    }
    std::uint64_t size = node.size;
    std::uint64_t allocated = node.allocated;
    if (!passes) {
        size = 0;
        allocated = 0;
        for (const Kept& child : kept) {
            size += nodeOf(child).size;
            allocated += nodeOf(child).allocated;
        }
    }
    const bool wholeList =
        kept.size() == node.childSpan().size() && std::ranges::all_of(kept, [](const Kept& child) {
            return std::holds_alternative<const TreeNode*>(child);
        });
    if (wholeList && size == node.size && allocated == node.allocated && countsWhatItLists(node)) {
        return Kept{&node};
    }
    return resized(node, size, allocated, wholeList ? *node.children : listOf(std::move(kept)));
}

// Depth first, children before their parent, with an explicit stack: trees may be thousands of
// levels deep.
std::optional<TreeNode> filterNode(const TreeNode& root, const ScanFilterMatcher& matcher) {
    struct Frame {
        const TreeNode* node;
        std::size_t nextChild = 0;
        std::vector<Kept> kept;
    };
    std::vector<Frame> stack;
    stack.push_back(Frame{&root, 0, {}});
    std::optional<Kept> result;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const auto children = frame.node->childSpan();
        if (frame.nextChild < children.size()) {
            const TreeNode* child = &children[frame.nextChild++];
            stack.push_back(Frame{child, 0, {}}); // invalidates `frame`
            continue;
        }
        std::optional<Kept> done = pruned(*frame.node, matcher.matches(*frame.node), std::move(frame.kept));
        stack.pop_back();
        if (stack.empty()) {
            result = std::move(done);
        } else if (done) {
            Frame& parent = stack.back();
            if (parent.kept.empty()) {
                parent.kept.reserve(parent.node->childSpan().size());
            }
            parent.kept.push_back(std::move(*done));
        }
    }
    if (!result) {
        return std::nullopt;
    }
    if (auto* unchanged = std::get_if<const TreeNode*>(&*result)) {
        return **unchanged;
    }
    return std::move(std::get<TreeNode>(*result));
}

// The root itself counts; `matches` counts every non-empty node.
Totals collectTotals(const TreeNode& root) {
    Totals totals;
    totals.size = root.size;
    walkTree(root, [&](const TreeNode& node, std::size_t) {
        if (node.size > 0) {
            ++totals.matches;
        }
        ++(node.kind == NodeKind::file ? totals.files : totals.dirs);
        return true;
    });
    return totals;
}

TreeNode emptyRoot(const TreeNode& root) {
    TreeNode empty = resized(root, 0, 0, TreeNodeList{});
    empty.isAggregate = false;
    empty.itemCount = std::nullopt;
    return empty;
}

} // namespace

FilteredScanResult filter(const ScanResult& result, const ScanFilter& filter, Date now) {
    if (!filter.isActive()) {
        return FilteredScanResult{result.root,
                                  result.largestFiles,
                                  result.totalSize,
                                  result.totalFiles,
                                  result.totalDirs,
                                  static_cast<std::int64_t>(result.totalFiles + result.totalDirs),
                                  false};
    }
    const ScanFilterMatcher matcher{filter, now};
    FilteredScanResult filtered;
    for (const FileEntry& entry : result.largestFiles) {
        if (matcher.matches(entry)) {
            filtered.largestFiles.push_back(entry);
        }
    }
    std::optional<TreeNode> root = filterNode(result.root, matcher);
    filtered.root = root ? std::move(*root) : emptyRoot(result.root);
    const Totals totals = collectTotals(filtered.root);
    filtered.totalSize = totals.size;
    filtered.totalFiles = totals.files;
    filtered.totalDirs = totals.dirs;
    filtered.matchCount = totals.matches;
    filtered.isFiltered = true;
    return filtered;
}

} // namespace sorvane::ScanSearchIndex
