/*
 * Builds file nodes, folder nodes, file entries and whole scan results with fixed times and an
 * unknown owner, so that tests state just paths and sizes. Trees are built from the bottom up:
 * children are made first and moved into their folder, and the finished root is moved into a
 * result that takes its path and totals from it. Nothing here touches the disk.
 */
#pragma once
// Small scan trees and results built in code for the engine tests.

#include <sorvane/core/Paths.h>
#include <sorvane/core/ScanResult.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvane::testtrees {

// The one size serves as both logical and allocated size. Creation and access times are left
// absent, and the node then takes the modification time, 1000, for both.
inline TreeNode fileNode(const std::string& path, std::uint64_t size) {
    return TreeNode{std::string{paths::lastComponent(path)},
                    path,
                    NodeKind::file,
                    size,
                    size,
                    FileCategory::other,
                    1000,
                    std::nullopt,
                    std::nullopt,
                    0,
                    unknownUid,
                    true,
                    false,
                    std::nullopt,
                    std::nullopt,
                    std::nullopt,
                    std::nullopt};
}

// A folder whose size is the sum of its children's unless given.
inline TreeNode folderNode(const std::string& path, std::vector<TreeNode> children,
                           std::optional<std::uint64_t> size = std::nullopt) {
    // Direct children are enough, as a child folder's size already stands for what is below it:
    // files of 2 and 3 bytes give 5, unless the caller passes a size.
    std::uint64_t sum = 0;
    for (const TreeNode& child : children) {
        sum += child.size;
    }
    return TreeNode{std::string{paths::lastComponent(path)},
                    path,
                    NodeKind::dir,
                    size.value_or(sum),
                    size.value_or(sum),
                    FileCategory::other,
                    1000,
                    std::nullopt,
                    std::nullopt,
                    0,
                    unknownUid,
                    true,
                    false,
                    std::nullopt,
                    TreeNodeList{std::move(children)},
                    std::nullopt,
                    std::nullopt};
}

// An unloaded folder: resumable, no children listed.
inline TreeNode unloadedFolder(const std::string& path, std::uint64_t size = 0) {
    // The size is passed on explicitly because an empty child list would sum to 0.
    TreeNode node = folderNode(path, {}, size);
    // Turns the empty list into an absent one; the two compare as different.
    node.children.reset();
    node.isResumable = true;
    node.isComplete = false;
    return node;
}

// The children as a list checked by index (a span of absent children has no storage at all).
inline std::vector<TreeNode> childrenOf(const TreeNode& node) {
    // The nodes are copied out of the span, so the returned vector stays usable after the node is
    // gone.
    const auto children = node.childSpan();
    return {children.begin(), children.end()};
}

// As with the nodes, one size fills both size fields; here the three times are all given as 1000.
inline FileEntry fileEntry(const std::string& path, std::uint64_t size) {
    return FileEntry{std::string{paths::lastComponent(path)},
                     path,
                     size,
                     size,
                     FileCategory::other,
                     1000,
                     1000,
                     1000,
                     0,
                     unknownUid};
}

// Path and totals are read from the root before it is moved into the result; moving it earlier
// would leave them to be read from a moved-from node.
inline ScanResult resultOf(const std::string& scanId, TreeNode root, std::vector<FileEntry> largest = {}) {
    ScanResult result;
    result.scanId = scanId;
    result.targetPath = root.path;
    result.totalSize = root.size;
    result.totalAllocated = root.allocated;
    result.root = std::move(root);
    result.largestFiles = std::move(largest);
    result.scannedAt = 1'700'000'000'000;
    return result;
}

} // namespace sorvane::testtrees
