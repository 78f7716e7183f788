/*
 * Turns the walk's compact records into tree nodes and file entries that own their strings. Names
 * are escaped on the way out, and a path grows by one escaped name per level below the target. A
 * folder's children are sorted first, and the entries gathered into one sum follow as a single
 * node.
 */
#include <sorvane/scanner/NodeFactory.h>

#include <sorvane/core/Paths.h>

#include <algorithm>
#include <vector>

namespace sorvane::scanner::nodes {

// Sizes come from the caller because an entered folder's record does not hold the totals of its
// subtree. One incomplete entry makes the whole sum incomplete for good.
void Gathered::add(const EntryRecord& entry, std::uint64_t entrySize, std::uint64_t entryAllocated,
                   bool entryComplete) {
    ++count;
    size += entrySize;
    allocated += entryAllocated;
    newestMtimeMs = std::max(newestMtimeMs, entry.mtimeMs);
    complete = complete && entryComplete;
}

// Leaves complete as it is: only files are folded during the walk, and they have no unread
// contents below them.
void Gathered::add(const FoldedEntries& folded) {
    count += folded.count;
    size += folded.size;
    allocated += folded.allocated;
    newestMtimeMs = std::max(newestMtimeMs, folded.newestMtimeMs);
}

// Only the entry's name is escaped here; parentPath must be escaped already, or the result mixes
// both forms.
std::string childPath(std::string_view parentPath, const EntryRecord& entry) {
    return paths::appending(parentPath, paths::escapedPath(entry.name()));
}

std::string folderPath(const FolderRecord& folder, std::string_view escapedTargetPath) {
    std::vector<const FolderRecord*> chain;
    // Climbs to the root but leaves it out, since the target path already stands for it. For c
    // inside b below /data, the chain is c, b, and reading it backwards gives /data/b/c.
    for (const FolderRecord* step = &folder; step->parent != nullptr; step = step->parent) {
        chain.push_back(step);
    }
    std::string path{escapedTargetPath};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        path = childPath(path, *(*it)->entry);
    }
    return path;
}

namespace {

// The category is taken from the raw name, while the node shows the escaped one.
TreeNode nodeOf(const EntryRecord& entry, std::string path, NodeKind kind, FolderSummary summary) {
    return TreeNode{paths::escapedPath(entry.name()),
                    std::move(path),
                    kind,
                    summary.size,
                    summary.allocated,
                    categoryOfPath(entry.name()),
                    entry.mtimeMs,
                    entry.birthtimeMs,
                    entry.atimeMs,
                    entry.mode,
                    entry.uid,
                    summary.complete,
                    summary.resumable,
                    summary.childCount,
                    std::move(summary.children),
                    std::nullopt,
                    std::nullopt};
}

} // namespace

TreeNode folderNode(const EntryRecord& entry, std::string path, FolderSummary summary) {
    return nodeOf(entry, std::move(path), NodeKind::dir, std::move(summary));
}

TreeNode unenteredNode(const EntryRecord& entry, std::string path) {
    switch (entry.fate) {
    // Its contents were never read, so it is incomplete, and resumable because a deeper scan can
    // go on from here.
    case FolderFate::depthLimit:
        return folderNode(entry, std::move(path), {0, 0, false, true, std::nullopt, std::nullopt});
    // Left out on purpose, so it counts as complete with size 0 and offers nothing to resume.
    case FolderFate::mountPoint:
        return folderNode(entry, std::move(path), {0, 0, true, false, std::nullopt, std::nullopt});
    // Whatever is no unentered folder becomes a file node with its own sizes, symbolic links and
    // special files included.
    default:
        return nodeOf(entry, std::move(path), NodeKind::file,
                      {entry.size, entry.allocated, true, false, std::nullopt, std::nullopt});
    }
}

void finishChildren(std::vector<TreeNode>& children, const std::string& folderPath,
                    const Gathered& gathered) {
    // Largest first, with equal sizes ordered by name so that ties come out the same on every run.
    std::ranges::sort(children, [](const TreeNode& a, const TreeNode& b) {
        return a.size != b.size ? a.size > b.size : a.name < b.name;
    });
    // Added after sorting, so the gathered node is last even when its sum is larger than its
    // siblings; with nothing gathered there is no such node.
    if (gathered.count != 0) {
        children.push_back(gatheredNode(folderPath, gathered));
    }
}

// Stands for many entries at once, so it carries the path of their folder, no birth or access
// time, mode 0 and an unknown owner. Its modification time is the newest among them, and the last
// field tells how many there are.
TreeNode gatheredNode(std::string folderPath, const Gathered& gathered) {
    return TreeNode{std::string{gatheredName},
                    std::move(folderPath),
                    NodeKind::file,
                    gathered.size,
                    gathered.allocated,
                    FileCategory::other,
                    gathered.newestMtimeMs,
                    std::nullopt,
                    std::nullopt,
                    0,
                    unknownUid,
                    gathered.complete,
                    false,
                    std::nullopt,
                    std::nullopt,
                    true,
                    gathered.count};
}

FileEntry fileEntry(const EntryRecord& entry, std::string path) {
    return FileEntry{paths::escapedPath(entry.name()),
                     std::move(path),
                     entry.size,
                     entry.allocated,
                     categoryOfPath(entry.name()),
                     entry.mtimeMs,
                     entry.birthtimeMs,
                     entry.atimeMs,
                     entry.mode,
                     entry.uid};
}

} // namespace sorvane::scanner::nodes
