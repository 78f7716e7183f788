#pragma once
// Small scanned trees built from code, for the engine tests.

#include <sorvane/core/Paths.h>
#include <sorvane/core/TreeNode.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvane::testing {

// A complete file, named after the last component of its path.
inline TreeNode fileNode(const std::string& path, std::uint64_t size = 1, std::uint64_t mtimeMs = 1000,
                         std::uint32_t uid = unknownUid) {
    return TreeNode{std::string{paths::lastComponent(path)},
                    path,
                    NodeKind::file,
                    size,
                    size,
                    FileCategory::other,
                    mtimeMs,
                    std::nullopt,
                    std::nullopt,
                    0,
                    uid,
                    true,
                    false,
                    std::nullopt,
                    std::nullopt,
                    std::nullopt,
                    std::nullopt};
}

// A complete folder whose size is the sum of its children's, named after the last component of its path.
inline TreeNode folderNode(const std::string& path, std::vector<TreeNode> children) {
    std::uint64_t size = 0;
    for (const TreeNode& child : children) {
        size += child.size;
    }
    TreeNode node = fileNode(path, size);
    node.kind = NodeKind::dir;
    node.childCount = static_cast<std::int64_t>(children.size());
    node.children = TreeNodeList{std::move(children)};
    return node;
}

} // namespace sorvane::testing
