#include <sorvane/core/MovedItems.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

namespace sorvane::moveditems {
namespace {

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max()
                                                             : a + b;
}

std::uint64_t saturatingSubtract(std::uint64_t a, std::uint64_t b) {
    return a > b ? a - b : 0;
}

// Exact bytes and whole components, so "/ab" is not below "/a". Only "/" carries its own separator;
// any other trailing "/" names nothing a scan reports.
bool isAtOrBelow(std::string_view path, std::string_view ancestor) {
    if (!path.starts_with(ancestor)) {
        return false;
    }
    if (path.size() == ancestor.size()) {
        return true;
    }
    return ancestor == "/" || path[ancestor.size()] == '/';
}

// Views into the caller's list of moved paths, which must outlive this. Repeats and paths inside
// another moved path are kept: the spines absorb them (see `addSpine`), and for "is this path gone"
// they give the same answer.
class MovedSet {
public:
    explicit MovedSet(const std::vector<std::string>& movedPaths)
        : paths_(movedPaths.begin(), movedPaths.end()) {}

    [[nodiscard]] bool empty() const noexcept { return paths_.empty(); }
    [[nodiscard]] const std::vector<std::string_view>& paths() const noexcept { return paths_; }

    [[nodiscard]] bool covers(std::string_view path) const {
        return std::any_of(paths_.begin(), paths_.end(),
                           [&](std::string_view moved) { return isAtOrBelow(path, moved); });
    }

private:
    std::vector<std::string_view> paths_;
};

// The child indices from `root` down to the node named `moved`, or nothing when the tree does not
// list it. Only the siblings along the way are looked at. A gathered node shares its folder's path
// and so would look like a step towards anything in that folder: it is never one.
std::optional<std::vector<std::size_t>> spineTo(const TreeNode& root, std::string_view moved) {
    if (moved == root.path || !isAtOrBelow(moved, root.path)) {
        return std::nullopt;
    }
    std::vector<std::size_t> steps;
    const TreeNode* node = &root;
    while (true) {
        const auto children = node->childSpan();
        const auto next = std::find_if(children.begin(), children.end(), [&](const TreeNode& child) {
            return !child.isGathered() && isAtOrBelow(moved, child.path);
        });
        if (next == children.end()) {
            return std::nullopt;
        }
        steps.push_back(static_cast<std::size_t>(next - children.begin()));
        if (next->path.size() == moved.size()) {
            return steps;
        }
        node = &*next;
    }
}

// What a removed subtree held. The scanner folds a folder's small entries into one gathered node
// that does not say which were folders, so its `itemCount` is taken as files; an unlisted folder
// counts as itself alone, since nothing below it is known.
struct Removed {
    std::uint64_t size = 0;
    std::uint64_t allocated = 0;
    std::uint64_t files = 0;
    std::uint64_t dirs = 0;

    void add(const Removed& other) {
        size = saturatingAdd(size, other.size);
        allocated = saturatingAdd(allocated, other.allocated);
        files = saturatingAdd(files, other.files);
        dirs = saturatingAdd(dirs, other.dirs);
    }
};

Removed heldBy(const TreeNode& subtree) {
    Removed held{subtree.size, subtree.allocated, 0, 0};
    walkTree(subtree, [&](const TreeNode& node, std::size_t) {
        if (node.isGathered()) {
            held.files = saturatingAdd(held.files, node.itemCount.value_or(1));
        } else if (node.kind == NodeKind::dir) {
            held.dirs = saturatingAdd(held.dirs, 1);
        } else {
            held.files = saturatingAdd(held.files, 1);
        }
        return true;
    });
    return held;
}

// One node on a spine: which of its children go and which are rebuilt in turn. A step is always
// made after its parent's, so building the steps from the last to the first finishes every child
// before the node that lists it, without recursion however deep the spines run.
constexpr std::size_t removedChild = std::numeric_limits<std::size_t>::max();

struct SpineStep {
    const TreeNode* node = nullptr;
    std::vector<std::pair<std::size_t, std::size_t>> changes; // child index, step index or removedChild
};

struct Pruned {
    TreeNode node;
    Removed removed;
};

// Notes the spine to one removed node, sharing the steps it has in common with earlier spines. A
// node inside one already removed is not noted again, and a removed node drops the spines noted
// through it, so a moved path inside another is counted once, whatever their order. The dropped
// steps are still built but nothing lists them.
void addSpine(std::vector<SpineStep>& steps, const std::vector<std::size_t>& spine) {
    std::size_t at = 0;
    for (std::size_t depth = 0; depth < spine.size(); ++depth) {
        const std::size_t childIndex = spine[depth];
        const bool last = depth + 1 == spine.size();
        auto& changes = steps[at].changes;
        const auto known = std::find_if(changes.begin(), changes.end(),
                                        [&](const auto& change) { return change.first == childIndex; });
        if (last) {
            if (known != changes.end()) {
                known->second = removedChild;
            } else {
                changes.emplace_back(childIndex, removedChild);
            }
            return;
        }
        if (known != changes.end()) {
            if (known->second == removedChild) {
                return; // inside a node already removed
            }
            at = known->second;
            continue;
        }
        const TreeNode* child = &steps[at].node->childSpan()[childIndex];
        changes.emplace_back(childIndex, steps.size());
        at = steps.size();
        steps.push_back({child, {}});
    }
}

// `root` rebuilt along the spines to the moved nodes it lists, or nothing when it lists none. The
// root itself must not be at or below a moved path.
std::optional<Pruned> prune(const TreeNode& root, const MovedSet& moved) {
    std::vector<SpineStep> steps{{&root, {}}};
    for (const std::string_view path : moved.paths()) {
        if (const auto spine = spineTo(root, path)) {
            addSpine(steps, *spine);
        }
    }
    if (steps.front().changes.empty()) {
        return std::nullopt;
    }

    std::vector<Pruned> built(steps.size());
    for (std::size_t index = steps.size(); index-- > 0;) {
        SpineStep& step = steps[index];
        std::sort(step.changes.begin(), step.changes.end());
        const auto children = step.node->childSpan();
        std::vector<TreeNode> kept;
        kept.reserve(children.size());
        Removed removed;
        std::uint64_t removedDirectly = 0;
        auto change = step.changes.begin();
        for (std::size_t childIndex = 0; childIndex < children.size(); ++childIndex) {
            if (change == step.changes.end() || change->first != childIndex) {
                kept.push_back(children[childIndex]); // O(1): its subtree stays shared
                continue;
            }
            if (change->second == removedChild) {
                removed.add(heldBy(children[childIndex]));
                ++removedDirectly;
            } else {
                Pruned& rebuilt = built[change->second];
                removed.add(rebuilt.removed);
                kept.push_back(std::move(rebuilt.node));
            }
            ++change;
        }

        TreeNode node = *step.node;
        node.size = saturatingSubtract(node.size, removed.size);
        node.allocated = saturatingSubtract(node.allocated, removed.allocated);
        if (node.childCount) {
            const auto count = static_cast<std::uint64_t>(std::max<std::int64_t>(*node.childCount, 0));
            node.childCount = static_cast<std::int64_t>(saturatingSubtract(count, removedDirectly));
        }
        node.children = TreeNodeList{std::move(kept)};
        built[index] = Pruned{std::move(node), removed};
    }
    return std::move(built.front());
}

// The root that was itself moved: still there for the screens to show, but empty.
TreeNode emptied(const TreeNode& root) {
    TreeNode node = root;
    node.size = 0;
    node.allocated = 0;
    node.children = TreeNodeList{std::vector<TreeNode>{}};
    if (node.childCount) {
        node.childCount = 0;
    }
    return node;
}

template <class Entry> void eraseCovered(std::vector<Entry>& entries, const MovedSet& moved) {
    std::erase_if(entries, [&](const Entry& entry) { return moved.covers(entry.path); });
}

} // namespace

ScanResult withoutPaths(const ScanResult& result, const std::vector<std::string>& movedPaths) {
    const MovedSet moved{movedPaths};
    ScanResult out = result;
    if (moved.empty()) {
        return out;
    }
    if (moved.covers(result.root.path)) {
        out.root = emptied(result.root);
        out.totalSize = 0;
        out.totalAllocated = 0;
        out.totalFiles = 0;
        out.totalDirs = std::min<std::uint64_t>(result.totalDirs, 1); // the root that stays
    } else if (auto pruned = prune(result.root, moved)) {
        out.root = std::move(pruned->node);
        out.totalSize = saturatingSubtract(result.totalSize, pruned->removed.size);
        out.totalAllocated = saturatingSubtract(result.totalAllocated, pruned->removed.allocated);
        out.totalFiles = saturatingSubtract(result.totalFiles, pruned->removed.files);
        out.totalDirs = saturatingSubtract(result.totalDirs, pruned->removed.dirs);
    }
    eraseCovered(out.largestFiles, moved);
    return out;
}

std::optional<TreeNode> withoutPaths(const TreeNode& node, const std::vector<std::string>& movedPaths) {
    const MovedSet moved{movedPaths};
    if (moved.covers(node.path)) {
        return std::nullopt;
    }
    if (auto pruned = prune(node, moved)) {
        return std::move(pruned->node);
    }
    return node;
}

SnapshotComparison withoutPaths(const SnapshotComparison& comparison,
                                const std::vector<std::string>& movedPaths) {
    const MovedSet moved{movedPaths};
    SnapshotComparison out = comparison;
    eraseCovered(out.folderGrowth, moved);
    eraseCovered(out.newLargeFiles, moved);
    eraseCovered(out.deletedLargeFiles, moved);
    return out;
}

} // namespace sorvane::moveditems
