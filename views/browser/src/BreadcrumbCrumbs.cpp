/*
 * Turns a root-to-current chain of tree nodes into the crumbs to display, and finds the node one
 * level above the current one.
 */
#include <sorvane/views/browser/BreadcrumbCrumbs.h>

namespace sorvane::BreadcrumbCrumbs {

std::vector<Crumb> crumbs(const std::vector<const TreeNode*>& chain) {
    std::vector<Crumb> shown;
    shown.reserve(chain.size());
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const TreeNode& node = *chain[i];
        const bool first = i == 0;
        shown.push_back({first ? "externaldrive" : "folder",
                         first && node.name == "/" ? node.path : node.name, !first, i + 1 == chain.size()});
    }
    return shown;
}

// A chain of zero or one node has nothing above the current node, so the result is null.
const TreeNode* parentOfCurrent(const std::vector<const TreeNode*>& chain) {
    return chain.size() < 2 ? nullptr : chain[chain.size() - 2];
}

} // namespace sorvane::BreadcrumbCrumbs
