// What moved to the Trash leaves every list at once: the scan result and what the screens derive from
// it (recommendations, Junk, Old & Large), the Smart Scan result, the duplicate sets and the queue.

#include <sorvane/core/MovedItems.h>
#include <sorvane/core/Paths.h>
#include <sorvane/store/ScanStore.h>

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace sorvane {
namespace {

// The moved paths, and whether a path is one of them or lies inside one.
class MovedSet {
public:
    explicit MovedSet(const std::vector<std::string>& paths)
        : paths_(paths.begin(), paths.end()) {}

    [[nodiscard]] bool holds(std::string_view path) const {
        for (std::string_view at = path; !at.empty(); at = paths::deletingLastComponent(at)) {
            if (paths_.contains(at)) {
                return true;
            }
            if (at == "/") {
                break;
            }
        }
        return false;
    }

private:
    std::unordered_set<std::string_view> paths_;
};

} // namespace

void ScanStore::forgetMovedItems(const std::vector<std::string>& movedPaths) {
    if (movedPaths.empty()) {
        return;
    }
    const MovedSet moved{movedPaths};
    // Scans report paths in their escaped form (names that are not UTF-8).
    std::vector<std::string> reported;
    reported.reserve(movedPaths.size());
    for (const auto& path : movedPaths) {
        reported.push_back(paths::escapedPath(path));
    }
    const MovedSet movedReported{reported};

    if (result_) {
        setResult(moveditems::withoutPaths(*result_, reported));
    }
    if (focusedNode_) {
        setFocusedNode(moveditems::withoutPaths(*focusedNode_, reported));
    }
    if (snapshotComparison_) {
        setSnapshotComparison(moveditems::withoutPaths(*snapshotComparison_, reported));
    }
    if (selectedPath_ && movedReported.holds(*selectedPath_)) {
        setSelectedPath(std::nullopt);
    }

    if (std::ranges::any_of(deletionQueue_.items(),
                            [&](const auto& item) { return movedReported.holds(item.path); })) {
        std::vector<DeletionQueueItem> kept;
        std::ranges::copy_if(deletionQueue_.items(), std::back_inserter(kept),
                             [&](const auto& item) { return !movedReported.holds(item.path); });
        setDeletionQueue(DeletionQueue{std::move(kept)});
    }

    if (smartScanResult_) {
        SmartScanResult remaining = *smartScanResult_;
        bool changed = false;
        for (auto& category : remaining.categories) {
            changed |= std::erase_if(category.items,
                                     [&](const SmartScanItem& item) { return moved.holds(item.path); }) > 0;
        }
        if (changed) {
            setSmartScanResult(std::move(remaining));
        }
    }
    if (std::ranges::any_of(selectedSmartItems_,
                            [&](const std::string& path) { return moved.holds(path); })) {
        modify(selectedSmartItems_, &ScanStore::selectedSmartItemsChanged,
               [&](std::unordered_set<std::string>& paths) {
                   std::erase_if(paths, [&](const std::string& path) { return moved.holds(path); });
               });
    }

    if (duplicateResult_) {
        std::unordered_set<std::string> gone;
        for (const auto& group : duplicateResult_->groups) {
            for (const auto& file : group.files) {
                if (moved.holds(file.path)) {
                    gone.insert(file.path);
                }
            }
        }
        if (!gone.empty()) {
            applyMovedDuplicates(gone);
        }
    }
}

} // namespace sorvane
