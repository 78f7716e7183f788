#include <sorvane/core/ChartLayout.h>
#include <sorvane/core/Text.h>

#include <algorithm>
#include <array>
#include <numbers>
#include <string_view>

namespace sorvane::ChartLayout {
namespace {

// Both layouts weigh siblings alike. A complete empty node is never drawn; an incomplete folder
// weighs at least about a hundredth of its largest sibling, so it never vanishes while it loads.
bool isVisible(const TreeNode& node) {
    return node.size > 0 || !node.isComplete;
}

std::uint64_t unfinishedWeight(std::uint64_t largestSize) {
    return largestSize < 100 ? 1 : largestSize / 100;
}

// At least 1 for every visible node, so a list of visible nodes always has a positive total.
std::uint64_t weight(const TreeNode& node, std::uint64_t unfinished) {
    return node.isComplete ? node.size : std::max(node.size, unfinished);
}

// Weights are added up exactly, as integers wide enough for any number of 64-bit sizes: a running sum
// in doubles would lose whole small siblings once the total passes 2^53 bytes. Below that the two agree.
__extension__ using WeightSum = unsigned __int128;

double ratio(WeightSum part, WeightSum total) {
    return static_cast<double>(part) / static_cast<double>(total);
}

std::vector<const TreeNode*> visibleChildren(const TreeNode& node) {
    std::vector<const TreeNode*> visible;
    for (const TreeNode& child : node.childSpan()) {
        if (isVisible(child)) {
            visible.push_back(&child);
        }
    }
    return visible;
}

std::uint64_t largestSize(const std::vector<const TreeNode*>& nodes) {
    std::uint64_t largest = 0;
    for (const TreeNode* node : nodes) {
        largest = std::max(largest, node->size);
    }
    return largest;
}

// The first 16 bytes of a name as two numbers that order like the bytes (zero-padded, so a shorter name
// never orders after a longer one it begins); names that share them are compared in full.
std::array<std::uint64_t, 2> namePrefix(std::string_view name) {
    std::array<std::uint64_t, 2> prefix{};
    for (std::size_t index = 0; index < 16 && index < name.size(); ++index) {
        prefix[index / 8] |= std::uint64_t{static_cast<unsigned char>(name[index])} << (56 - 8 * (index % 8));
    }
    return prefix;
}

// A visible node in treemap order, with its weight beside it so the layout never goes back to it.
struct Weighed {
    const TreeNode* node;
    std::uint64_t weight;
};

// Sizes descending, equal sizes by name (plain text order), then by position in the list: the order of
// a stable sort. What the sort and the layout read is copied next to the positions in one pass in
// memory order: going through the pointers in size order reads nodes all over memory, which
// dominated the layout of large folders.
std::vector<Weighed> orderedForTreemap(const std::vector<const TreeNode*>& nodes) {
    struct Key {
        std::uint64_t size;
        std::array<std::uint64_t, 2> namePrefix;
        std::uint64_t weight;
        std::size_t position;
    };
    const std::uint64_t unfinished = unfinishedWeight(largestSize(nodes));
    std::vector<Key> keys;
    keys.reserve(nodes.size());
    for (std::size_t position = 0; position < nodes.size(); ++position) {
        const TreeNode& node = *nodes[position];
        keys.push_back({node.size, namePrefix(node.name), weight(node, unfinished), position});
    }
    std::ranges::sort(keys, [&nodes](const Key& a, const Key& b) {
        if (a.size != b.size) {
            return a.size > b.size;
        }
        if (a.namePrefix != b.namePrefix) {
            return a.namePrefix < b.namePrefix;
        }
        const int byName = nodes[a.position]->name.compare(nodes[b.position]->name);
        return byName != 0 ? byName < 0 : a.position < b.position;
    });
    std::vector<Weighed> ordered;
    ordered.reserve(nodes.size());
    for (const Key& key : keys) {
        ordered.push_back({nodes[key.position], key.weight});
    }
    return ordered;
}

// The rectangle of each of the ordered nodes: the nodes are halved by weight again and again, each
// time cutting the longer side of the rectangle, so each level's largest nodes take its top left.
// Without recursion: skewed sizes make one group per node, as deep as the list is long.
std::vector<ChartRect> splitTreemap(const std::vector<Weighed>& nodes, const ChartRect& rect) {
    // Running sums make each part's total O(1), and its split a binary search.
    std::vector<WeightSum> runningSums{0};
    runningSums.reserve(nodes.size() + 1);
    for (const Weighed& node : nodes) {
        runningSums.push_back(runningSums.back() + node.weight);
    }

    // Parts are laid out first group first, so single nodes come out in list order.
    std::vector<ChartRect> rects;
    rects.reserve(nodes.size());
    struct Part {
        std::size_t begin;
        std::size_t end;
        ChartRect rect;
    };
    std::vector<Part> pending{{0, nodes.size(), rect}};
    while (!pending.empty()) {
        const Part part = pending.back();
        pending.pop_back();
        if (part.end - part.begin == 0) {
            continue;
        }
        if (part.end - part.begin == 1) {
            rects.push_back(part.rect);
            continue;
        }
        // The first group is the first node, then each following node while the group stays within
        // half the total. Exact sums never let it take every node: twice the total would have to fit
        // within the total.
        const WeightSum start = runningSums[part.begin];
        const WeightSum total = runningSums[part.end] - start;
        const auto firstOver = std::upper_bound(
            runningSums.begin() + static_cast<std::ptrdiff_t>(part.begin) + 2,
            runningSums.begin() + static_cast<std::ptrdiff_t>(part.end) + 1, start + total / 2);
        const auto split = static_cast<std::size_t>(firstOver - runningSums.begin()) - 1;
        const double share = ratio(runningSums[split] - start, total);
        const ChartRect& r = part.rect;
        ChartRect first;
        ChartRect second;
        if (r.width >= r.height) {
            first = {r.x, r.y, r.width * share, r.height};
            second = {r.x + r.width * share, r.y, r.width - r.width * share, r.height};
        } else {
            first = {r.x, r.y, r.width, r.height * share};
            second = {r.x, r.y + r.height * share, r.width, r.height - r.height * share};
        }
        pending.push_back({split, part.end, second});
        pending.push_back({part.begin, split, first});
    }
    return rects;
}

} // namespace

std::vector<TreemapTile> treemapTiles(const TreeNode& root, const ChartRect& rect) {
    const std::vector<Weighed> nodes = orderedForTreemap(visibleChildren(root));
    std::vector<TreemapTile> tiles;
    if (nodes.empty() || !(rect.width > 1) || !(rect.height > 1)) {
        return tiles;
    }
    const std::vector<ChartRect> rects = splitTreemap(nodes, rect);
    // Copying the nodes in size order reads them all over memory; fetching a few tiles ahead hides the
    // wait, which otherwise dominates for folders of many thousands of entries.
    constexpr std::size_t lookAhead = 8;
    tiles.reserve(nodes.size());
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        if (index + 2 * lookAhead < nodes.size()) {
            const auto* ahead = reinterpret_cast<const char*>(nodes[index + 2 * lookAhead].node);
            for (std::size_t offset = 0; offset < sizeof(TreeNode); offset += 64) {
                __builtin_prefetch(ahead + offset);
            }
        }
        if (index + lookAhead < nodes.size()) {
            __builtin_prefetch(nodes[index + lookAhead].node->path.data());
        }
        tiles.emplace_back(*nodes[index].node, rects[index], 1);
    }
    return tiles;
}

bool shouldShowTreemapLabel(const TreemapTile& tile) {
    const double w = tile.rect.width;
    const double h = tile.rect.height;
    if (!(w >= 120 && h >= 72 && w * h >= 9000)) {
        return false;
    }
    const double room = std::max(w - 24, 0.0);
    const double need = 7.2 * static_cast<double>(text::characterCount(tile.node.name));
    return room >= std::max(86.0, need);
}

std::vector<SunburstSegment> sunburstSegments(const TreeNode& root, std::int64_t maxDepth) {
    struct Pending {
        const TreeNode* node;
        std::int64_t depth;
        double startAngle;
        double endAngle;
    };
    constexpr double minimumSpan = 0.006; // radians; thinner slices are not drawn
    std::vector<SunburstSegment> segments;
    std::vector<Pending> pending{{&root, 1, -std::numbers::pi / 2, 3 * std::numbers::pi / 2}};
    std::vector<Pending> children;
    while (!pending.empty()) {
        const Pending current = pending.back();
        pending.pop_back();
        if (current.depth > maxDepth || current.startAngle >= current.endAngle) {
            continue;
        }
        segments.push_back(
            SunburstSegment{*current.node, current.depth, current.startAngle, current.endAngle});
        if (current.depth == maxDepth) {
            continue; // the children's ring lies beyond the limit
        }
        std::vector<const TreeNode*> visible = visibleChildren(*current.node);
        if (visible.empty()) {
            continue;
        }
        const std::uint64_t unfinished = unfinishedWeight(largestSize(visible));
        WeightSum total = 0;
        for (const TreeNode* child : visible) {
            total += weight(*child, unfinished);
        }
        std::ranges::stable_sort(visible,
                                 [](const TreeNode* a, const TreeNode* b) { return a->size > b->size; });
        const double span = current.endAngle - current.startAngle;
        double angle = current.startAngle;
        children.clear();
        for (const TreeNode* child : visible) {
            const double childSpan = span * ratio(weight(*child, unfinished), total);
            const double next = angle + childSpan;
            if (childSpan > minimumSpan) {
                children.push_back({child, current.depth + 1, angle, next});
            }
            angle = next; // a left-out slice stays empty; the following siblings keep their places
        }
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return segments;
}

} // namespace sorvane::ChartLayout
