#pragma once
// One scanned file or folder proposed for cleanup, taken whole. Its identity is its path, exactly as
// the scan gave it.

#include <sorvane/core/FileCategory.h>
#include <sorvane/core/FileIdentity.h>
#include <sorvane/core/NodeKind.h>
#include <sorvane/core/TreeNode.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace sorvane {

struct CleanupCandidate {
    std::string path;
    std::string name;
    std::uint64_t size = 0;
    std::uint64_t allocated = 0;
    FileCategory category = FileCategory::other;
    NodeKind kind = NodeKind::file;
    // A "Smaller items" node: it carries its folder's path but stands for only some of the folder's
    // files, so its path must never be acted on. The store refuses to queue it.
    bool isAggregate = false;
    // What the scan read of the entry, so that queueing can tell whether the path still names it.
    // Absent only for a candidate no scan read.
    std::optional<ScannedState> scanned = std::nullopt;

    // The candidate for a scanned node. Screens make their candidates through this, so a gathered
    // node never passes for the folder its path names and the scan's reading goes with it.
    [[nodiscard]] static CleanupCandidate of(const TreeNode& node) {
        return CleanupCandidate{
            node.path,         node.name,
            node.size,         node.allocated,
            node.category,     node.kind,
            node.isGathered(), ScannedState{node.mode, node.kind == NodeKind::dir, node.size, node.mtimeMs}};
    }

    [[nodiscard]] const std::string& id() const noexcept { return path; }

    // Paths compare exactly, byte for byte: a candidate is one entry on disk.
    friend bool operator==(const CleanupCandidate&, const CleanupCandidate&) = default;
};

} // namespace sorvane

template <> struct std::hash<sorvane::CleanupCandidate> {
    std::size_t operator()(const sorvane::CleanupCandidate& candidate) const;
};
