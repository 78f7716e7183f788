// The deletion queue: queueing cleanup candidates with their risks, and moving the queue to the Trash.

#include "ScanStoreJobs.h"
#include "TrashMoves.h"

#include <sorvane/core/DeleteRiskAnalyzer.h>
#include <sorvane/core/Paths.h>
#include <sorvane/store/ScanStore.h>
#include <string_view>
#include <unordered_set>

namespace sorvane {
namespace {

// Why a gathered "Smaller items" node is never queued: its path is its folder's, so moving it would
// take every file of the folder, also the ones never shown.
constexpr std::string_view aggregateRefusal =
    "\u201cSmaller items\u201d groups several small files and is not one item on disk. Queue the folder "
    "or the files themselves.";

} // namespace

std::vector<DeleteRiskFinding> ScanStore::runningApplicationRisks(const CleanupCandidate& candidate,
                                                                  const std::vector<std::string>& running) {
    // Linux applications are not bundles: a candidate is in use when it is, or holds, the executable of
    // a running process. Paths compare exactly, letter case included.
    for (const auto& executable : running) {
        if (paths::isSameOrDescendant(executable, paths::unescapedPath(candidate.path))) {
            return {DeleteRiskFinding{DeleteRiskKind::runningApplication, DeleteRiskSeverity::blocking,
                                      "Application is currently running. Quit it before deleting."}};
        }
    }
    return {};
}

DeletionQueueItem ScanStore::queuedItem(const CleanupCandidate& candidate,
                                        const std::vector<std::string>& running) {
    std::vector<DeleteRiskFinding> findings = DeleteRiskAnalyzer::risks(candidate.path, candidate.kind);
    for (auto& finding : runningApplicationRisks(candidate, running)) {
        findings.push_back(std::move(finding));
    }
    return DeletionQueueItem{candidate, std::move(findings)};
}

void ScanStore::queueCleanupCandidate(const CleanupCandidate& candidate) {
    if (candidate.isAggregate) {
        setDeletionQueueMessage(std::string{aggregateRefusal});
        return;
    }
    DeletionQueue queue = deletionQueue_;
    queue.add(queuedItem(candidate, runningApplications_->applicationPaths()));
    setDeletionQueue(std::move(queue));
    setDeletionQueueMessage(std::nullopt);
}

void ScanStore::queueCleanupRecommendation(const CleanupRecommendation& recommendation) {
    if (recommendation.candidates().empty()) {
        return;
    }
    // One listing of the processes and one new queue serve every candidate: queueing thousands one
    // by one would copy the queue once per candidate. Queued paths keep their items (the first wins).
    const std::vector<std::string> running = runningApplications_->applicationPaths();
    std::vector<DeletionQueueItem> items = deletionQueue_.items();
    bool refused = false;
    for (const auto& candidate : recommendation.candidates()) {
        if (candidate.isAggregate) {
            refused = true;
        } else {
            items.push_back(queuedItem(candidate, running));
        }
    }
    setDeletionQueue(DeletionQueue{std::move(items)});
    // A refused gathered node must still be seen after the others were queued.
    setDeletionQueueMessage(refused ? std::optional<std::string>{aggregateRefusal} : std::nullopt);
}

void ScanStore::clearDeletionQueue() {
    modify(deletionQueue_, &ScanStore::deletionQueueChanged, [](DeletionQueue& queue) { queue.clear(); });
    setDeletionQueueMessage(std::nullopt);
}

void ScanStore::moveDeletionQueueToTrash() {
    if (trashMoveTask_ || deletionQueue_.items().empty()) {
        return;
    }
    if (deletionQueue_.hasBlockingRisks()) {
        setDeletionQueueMessage("Resolve blocking risks before moving items to Trash.");
        return;
    }
    // What moves is decided here, from the queue as confirmed; the worker only moves these paths.
    // Queued paths come from scans, which escape names that are not UTF-8: move the file the path
    // stands for, never the one its text would name.
    std::vector<trashmoves::TrashRequest> requests;
    std::vector<std::string> queued;
    for (const auto& item : deletionQueue_.items()) {
        requests.push_back({paths::unescapedPath(item.path), item.name});
        queued.push_back(item.path);
    }
    moveInBackground([requests = std::move(requests)](
                         std::stop_token stop) { return trashmoves::moveAll(requests, stop); },
                     [queued = std::move(queued)](ScanStore& store, trashmoves::TrashOutcome outcome) {
                         // Items queued while the move ran stay, with everything that failed. One pass over
                         // the
                         // queue: removing moved items one by one is quadratic in a queue of thousands.
                         std::unordered_set<std::string_view> moved;
                         for (std::size_t i = 0; i < queued.size(); ++i) {
                             if (trashmoves::wasMoved(outcome, i)) {
                                 moved.insert(queued[i]);
                             }
                         }
                         std::vector<DeletionQueueItem> kept;
                         for (const auto& item : store.deletionQueue_.items()) {
                             if (!moved.contains(item.path)) {
                                 kept.push_back(item);
                             }
                         }
                         DeletionQueue remaining{std::move(kept)};
                         store.setDeletionQueue(std::move(remaining));
                         store.setDeletionQueueMessage(
                             trashmoves::outcomeMessage(outcome.movedCount, "item", outcome.failures,
                                                        trashmoves::FailureWording::countAndNoun));
                     });
}

void ScanStore::moveInBackground(std::function<trashmoves::TrashOutcome(std::stop_token)> work,
                                 std::function<void(ScanStore&, trashmoves::TrashOutcome)> apply) {
    const TaskHandle job = TaskHandle::make();
    setTrashMoveTask(job);
    runJob<trashmoves::TrashOutcome>(
        job, std::move(work),
        [job, apply = std::move(apply)](ScanStore& store, std::optional<trashmoves::TrashOutcome> outcome,
                                        std::exception_ptr error) {
            if (store.trashMoveTask_ != job) {
                return;
            }
            if (!outcome) {
                // The moves catch every file-system error themselves; what is left is a fault of
                // the batch (memory): nothing is known to have moved.
                outcome.emplace();
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& failure) {
                    outcome->failures.emplace_back(failure.what());
                }
            }
            store.setTrashMoveTask(std::nullopt);
            apply(store, std::move(*outcome));
        });
}

void ScanStore::setTrashMoveTask(std::optional<TaskHandle> task) {
    assign(trashMoveTask_, std::move(task), &ScanStore::movingToTrashChanged);
}

} // namespace sorvane
