#pragma once
// Turns walk records into the tree nodes a scan reports: names escaped to text, categories from the
// one extension table, and the node that gathers a folder's smaller entries.

#include <sorvane/scanner/WalkRecords.h>

#include <sorvane/core/FileEntry.h>
#include <sorvane/core/TreeNode.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::scanner::nodes {

inline constexpr std::string_view gatheredName = "Smaller items";

// The entries of one folder too small to be listed on their own.
struct Gathered {
    std::uint64_t count = 0;
    std::uint64_t size = 0;
    std::uint64_t allocated = 0;
    std::uint64_t newestMtimeMs = 0;
    bool complete = true;

    void add(const EntryRecord& entry, std::uint64_t entrySize, std::uint64_t entryAllocated,
             bool entryComplete);
    void add(const FoldedEntries& folded);
};

// `parentPath` is already escaped.
[[nodiscard]] std::string childPath(std::string_view parentPath, const EntryRecord& entry);

// The escaped path of a folder of the walk, built from its ancestors' names.
[[nodiscard]] std::string folderPath(const FolderRecord& folder, std::string_view escapedTargetPath);

struct FolderSummary {
    std::uint64_t size = 0;
    std::uint64_t allocated = 0;
    bool complete = true;
    bool resumable = false;
    std::optional<std::int64_t> childCount;
    std::optional<TreeNodeList> children;
};
[[nodiscard]] TreeNode folderNode(const EntryRecord& entry, std::string path, FolderSummary summary);

// An entry the walk did not enter: a file, a folder at the depth limit (incomplete, resumable,
// sizes 0) or a mount point (complete, sizes 0).
[[nodiscard]] TreeNode unenteredNode(const EntryRecord& entry, std::string path);

// Orders a folder's listed children (largest first, then by name) and appends the gathered node.
void finishChildren(std::vector<TreeNode>& children, const std::string& folderPath, const Gathered& gathered);

// Stands for the gathered entries; its path is the folder's own.
[[nodiscard]] TreeNode gatheredNode(std::string folderPath, const Gathered& gathered);

[[nodiscard]] FileEntry fileEntry(const EntryRecord& entry, std::string path);

} // namespace sorvane::scanner::nodes
