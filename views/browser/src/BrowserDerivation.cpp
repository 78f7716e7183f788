#include <sorvane/views/browser/BrowserDerivation.h>

#include <algorithm>
#include <string_view>

namespace sorvane {

std::span<const FileEntry> BrowserDerivation::largestFiles() const {
    if (!filtered) {
        return {};
    }
    const auto& all = filtered->largestFiles;
    return std::span<const FileEntry>{all}.first(std::min(all.size(), largestFilesShown));
}

namespace BrowserTree {
namespace {

// Whether the subtree at `ancestor` can hold `path` when paths nest by "/".
bool leadsTo(std::string_view ancestor, std::string_view path) {
    if (!path.starts_with(ancestor)) {
        return false;
    }
    return path.size() == ancestor.size() || ancestor.ends_with('/') || path[ancestor.size()] == '/';
}

// Pre-order search for `path`, entering a child only when `enter` allows it; the chain of the first
// match is left in `chain`. Iterative: trees may be thousands of levels deep.
template <class Enter>
bool searchChain(const std::string& path, const TreeNode& root, Enter enter,
                 std::vector<const TreeNode*>& chain) {
    struct Frame {
        const TreeNode* node;
        std::size_t nextChild;
    };
    chain.clear();
    if (root.path == path) {
        chain.push_back(&root);
        return true;
    }
    std::vector<Frame> stack{{&root, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        const auto children = top.node->childSpan();
        if (top.nextChild == children.size()) {
            stack.pop_back();
            continue;
        }
        const TreeNode& child = children[top.nextChild++];
        if (child.path == path) {
            for (const Frame& frame : stack) {
                chain.push_back(frame.node);
            }
            chain.push_back(&child);
            return true;
        }
        if (enter(child)) {
            stack.push_back({&child, 0});
        }
    }
    return false;
}

std::vector<const TreeNode*> chainTo(const std::string& path, const TreeNode& in) {
    std::vector<const TreeNode*> chain;
    // Most trees nest their paths; a tree that does not (hand-built, or a future format) still
    // gets the full pre-order search.
    if (searchChain(
            path, in, [&](const TreeNode& node) { return leadsTo(node.path, path); }, chain) ||
        searchChain(
            path, in, [](const TreeNode&) { return true; }, chain)) {
        return chain;
    }
    return {};
}

} // namespace

const TreeNode* findNode(const std::string& path, const TreeNode& in) {
    const auto chain = chainTo(path, in);
    return chain.empty() ? nullptr : chain.back();
}

std::vector<const TreeNode*> findPath(const std::string& path, const TreeNode& in) {
    return chainTo(path, in);
}

} // namespace BrowserTree

BrowserDerivation derive(std::shared_ptr<const FilteredScanResult> filtered,
                         const std::optional<std::string>& focusedPath) {
    BrowserDerivation derivation;
    derivation.filtered = std::move(filtered);
    const TreeNode& root = derivation.filtered->root;
    if (focusedPath) {
        derivation.crumbs = BrowserTree::findPath(*focusedPath, root);
    }
    if (derivation.crumbs.empty()) {
        derivation.crumbs = {&root};
    }
    derivation.focus = derivation.crumbs.back();
    return derivation;
}

} // namespace sorvane
