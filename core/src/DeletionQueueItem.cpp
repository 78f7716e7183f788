#include <sorvane/core/DeletionQueueItem.h>
#include <sorvane/core/HashCombine.h>

#include <algorithm>

namespace sorvane {

DeletionQueueItem::DeletionQueueItem(std::string path, std::string name, std::uint64_t size,
                                     std::uint64_t allocated, FileCategory category, NodeKind kind,
                                     std::vector<DeleteRiskFinding> risks)
    : path(std::move(path))
    , name(std::move(name))
    , size(size)
    , allocated(allocated)
    , category(category)
    , kind(kind)
    , risks(std::move(risks)) {}

DeletionQueueItem::DeletionQueueItem(const CleanupCandidate& candidate, std::vector<DeleteRiskFinding> risks,
                                     std::optional<FileIdentity> identity)
    : DeletionQueueItem(candidate.path, candidate.name, candidate.size, candidate.allocated,
                        candidate.category, candidate.kind, std::move(risks)) {
    this->identity = identity;
    isAggregate = candidate.isAggregate;
}

bool DeletionQueueItem::hasBlockingRisk() const noexcept {
    return std::ranges::any_of(risks, [](const DeleteRiskFinding& finding) {
        return finding.severity == DeleteRiskSeverity::blocking;
    });
}

} // namespace sorvane

std::size_t std::hash<sorvane::DeletionQueueItem>::operator()(const sorvane::DeletionQueueItem& item) const {
    using namespace sorvane;
    std::size_t seed = 0;
    hashField(seed, item.path);
    hashField(seed, item.name);
    hashField(seed, item.size);
    hashField(seed, item.allocated);
    hashField(seed, rawValue(item.category));
    hashField(seed, rawValue(item.kind));
    for (const DeleteRiskFinding& finding : item.risks) {
        hashField(seed, finding);
    }
    return seed;
}
