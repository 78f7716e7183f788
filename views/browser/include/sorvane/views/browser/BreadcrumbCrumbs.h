#pragma once
// What each crumb of the breadcrumb bar shows, from the chain of nodes root first.

#include <sorvane/core/TreeNode.h>

#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

struct Crumb {
    std::string_view symbol; // "externaldrive" for the root, "folder" for the others
    std::string title;
    bool hasChevron = false; // every crumb but the first has a chevron before it
    bool isCurrent = false;  // the last crumb

    friend bool operator==(const Crumb&, const Crumb&) = default;
};

namespace BreadcrumbCrumbs {

[[nodiscard]] std::vector<Crumb> crumbs(const std::vector<const TreeNode*>& chain);
// The node the back button chooses: the second to last, or none with fewer than two.
[[nodiscard]] const TreeNode* parentOfCurrent(const std::vector<const TreeNode*>& chain);

} // namespace BreadcrumbCrumbs
} // namespace sorvane
