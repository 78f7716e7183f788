#pragma once
// The ignored paths that lie below the target, as a tree of name components, so the walk skips them
// by comparing names in the few folders on the way to them instead of building paths.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::scanner {

struct IgnoreNode {
    bool ignored = false; // this path itself is skipped, with everything below it
    std::map<std::string, std::unique_ptr<IgnoreNode>, std::less<>> children;

    [[nodiscard]] const IgnoreNode* child(std::string_view name) const {
        const auto found = children.find(name);
        return found == children.end() ? nullptr : found->second.get();
    }
};

// Paths are compared as text after standardisation; those outside the target, and the target
// itself, are left out (the user asked to scan the target).
[[nodiscard]] std::unique_ptr<IgnoreNode> makeIgnoreTree(std::string_view targetPath,
                                                         const std::vector<std::string>& ignoredPaths);

} // namespace sorvane::scanner
