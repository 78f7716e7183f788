#include <algorithm>
#include <numbers>
#include <sorvane/core/ChartLayout.h>
#include <sorvane/core/Text.h>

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

// Halves the ordered nodes by weight again and again, cutting the longer side of the rectangle, so
// the tiles come out in the nodes' order. Without recursion: skewed sizes make one group per node.
void splitTreemap(const std::vector<const TreeNode*>& nodes, const ChartRect& rect, std::uint64_t unfinished,
                  std::vector<TreemapTile>& tiles) {
    // Running sums make each part's total O(1), which keeps skewed sizes linear instead of quadratic.
    std::vector<WeightSum> runningSums{0};
    runningSums.reserve(nodes.size() + 1);
    for (const TreeNode* node : nodes) {
        runningSums.push_back(runningSums.back() + weight(*node, unfinished));
    }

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
            tiles.push_back(TreemapTile{*nodes[part.begin], part.rect, 1});
            continue;
        }
        const WeightSum total = runningSums[part.end] - runningSums[part.begin];
        // The first node always opens the first group; it grows while it stays within half the total.
        // Exact sums never let it take every node: that would need twice the total within the total.
        std::size_t split = part.begin + 1;
        while (split < part.end && 2 * (runningSums[split + 1] - runningSums[part.begin]) <= total) {
            ++split;
        }
        const double share = ratio(runningSums[split] - runningSums[part.begin], total);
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
        pending.push_back({split, part.end, second}); // after the first group's tiles
        pending.push_back({part.begin, split, first});
    }
}

} // namespace

std::vector<TreemapTile> treemapTiles(const TreeNode& root, const ChartRect& rect) {
    std::vector<const TreeNode*> nodes = visibleChildren(root);
    std::ranges::stable_sort(nodes, [](const TreeNode* a, const TreeNode* b) {
        return a->size != b->size ? a->size > b->size : a->name < b->name;
    });
    std::vector<TreemapTile> tiles;
    if (nodes.empty() || !(rect.width > 1) || !(rect.height > 1)) {
        return tiles;
    }
    tiles.reserve(nodes.size());
    splitTreemap(nodes, rect, unfinishedWeight(largestSize(nodes)), tiles);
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
