#pragma once
// One file or folder queued for the Trash, with the risks found when it was queued and the node its
// path named then. Its identity in the queue is its path, compared exactly.

#include <sorvane/core/CleanupCandidate.h>
#include <sorvane/core/DeleteRiskFinding.h>
#include <sorvane/core/FileCategory.h>
#include <sorvane/core/FileIdentity.h>
#include <sorvane/core/NodeKind.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sorvane {

struct DeletionQueueItem {
    std::string path;
    std::string name;
    std::uint64_t size = 0;
    std::uint64_t allocated = 0;
    FileCategory category = FileCategory::other;
    NodeKind kind = NodeKind::file;
    std::vector<DeleteRiskFinding> risks;
    // The node as it was read when it was queued; it moves only while its path still names it (none:
    // nothing was read, and it never moves).
    std::optional<FileIdentity> identity;
    // A gathered "Smaller items" node: its path is its folder's, so it is never moved.
    bool isAggregate = false;

    DeletionQueueItem() = default;
    DeletionQueueItem(std::string path, std::string name, std::uint64_t size, std::uint64_t allocated,
                      FileCategory category, NodeKind kind, std::vector<DeleteRiskFinding> risks);
    DeletionQueueItem(const CleanupCandidate& candidate, std::vector<DeleteRiskFinding> risks,
                      std::optional<FileIdentity> identity = std::nullopt);

    [[nodiscard]] const std::string& id() const noexcept { return path; }
    [[nodiscard]] bool hasBlockingRisk() const noexcept;

    friend bool operator==(const DeletionQueueItem&, const DeletionQueueItem&) = default;
};

} // namespace sorvane

template <> struct std::hash<sorvane::DeletionQueueItem> {
    std::size_t operator()(const sorvane::DeletionQueueItem& item) const;
};
