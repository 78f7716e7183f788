/*
 * Builds a tree of path components below the target, in which a node marked ignored stands for its
 * whole subtree. Paths outside the target, and the target itself, are left out.
 */
#include <sorvane/scanner/IgnoredPaths.h>

#include <sorvane/core/Paths.h>

namespace sorvane::scanner {

std::unique_ptr<IgnoreNode> makeIgnoreTree(std::string_view targetPath,
                                           const std::vector<std::string>& ignoredPaths) {
    const std::string target = paths::standardized(targetPath);
    auto root = std::make_unique<IgnoreNode>();
    for (const std::string& ignored : ignoredPaths) {
        const std::string path = paths::standardized(ignored);
        if (path == target || !paths::isSameOrDescendant(path, target)) {
            continue;
        }
        // Drops the target and its slash: "/a/b/c" under "/a" leaves "b/c". The root already ends
        // in its slash, so only one character goes.
        std::string_view rest = std::string_view{path}.substr(target == "/" ? 1 : target.size() + 1);
        IgnoreNode* node = root.get();
        // Stops early at an ignored ancestor, which already covers the rest.
        while (!rest.empty() && !node->ignored) {
            const auto slash = rest.find('/');
            const std::string_view component = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
            auto& child = node->children[std::string{component}];
            if (!child) {
                child = std::make_unique<IgnoreNode>();
            }
            node = child.get();
        }
        node->ignored = true;
        node->children.clear(); // everything below is skipped anyway
    }
    // Null tells the caller that no ignored path lies below the target.
    if (root->children.empty()) {
        return nullptr;
    }
    return root;
}

} // namespace sorvane::scanner
