/*
 * Builds TreeNode values by hand for the tests: file makes a leaf, folder adds up the children it
 * is given, and projects nests the two into one sample tree. Folder sizes are derived, so a case
 * states the file sizes alone.
 */
#pragma once
// Small trees for the charts' tests, built in code so each case shows what it holds.

#include <sorvane/core/TreeNode.h>

#include <string>
#include <vector>

namespace sorvane::charttests {

inline TreeNode file(const std::string& parent, std::string name, std::uint64_t size,
                     FileCategory category = FileCategory::other) {
    TreeNode node;
    // The path needs the name, so it is built before the name is moved away.
    node.path = parent + "/" + name;
    node.name = std::move(name);
    node.kind = NodeKind::file;
    node.size = size;
    node.allocated = size;
    node.category = category;
    return node;
}

// Takes the folder's own full path, unlike file, which takes its parent's.
inline TreeNode folder(const std::string& path, std::string name, std::vector<TreeNode> children,
                       bool isComplete = true) {
    TreeNode node;
    node.path = path;
    node.name = std::move(name);
    node.kind = NodeKind::dir;
    node.isComplete = isComplete;
    // In projects this gives 5,000,000 for Movies and 9,000,000 for the root.
    for (const TreeNode& child : children) {
        node.size += child.size;
    }
    node.allocated = node.size;
    // Counted before the children are moved into the list.
    node.childCount = static_cast<std::int64_t>(children.size());
    node.children = TreeNodeList{std::move(children)};
    return node;
}

// /home/u/Projects: two folders and two files of clearly different sizes, and an empty file.
inline TreeNode projects() {
    const std::string root = "/home/u/Projects";
    return folder(root, "Projects",
                  {folder(root + "/Movies", "Movies",
                          {file(root + "/Movies", "trip.mov", 4'000'000, FileCategory::video),
                           file(root + "/Movies", "cut.mov", 1'000'000, FileCategory::video)}),
                   folder(root + "/Photos", "Photos",
                          {file(root + "/Photos", "a.jpg", 2'000'000, FileCategory::images)}, false),
                   file(root, "backup.zip", 1'500'000, FileCategory::archives),
                   file(root, "notes.txt", 500'000, FileCategory::documents),
                   file(root, "empty.log", 0, FileCategory::documents)});
}

} // namespace sorvane::charttests
