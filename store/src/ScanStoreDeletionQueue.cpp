// The deletion queue: queueing cleanup candidates with their risks, and moving the queue to the Trash.

#include "ScanStoreJobs.h"
#include "TrashMoves.h"

#include <sorvane/core/DeleteRiskAnalyzer.h>
#include <sorvane/core/FileIdentity.h>
#include <sorvane/core/Paths.h>
#include <sorvane/store/ScanStore.h>
#include <algorithm>
#include <chrono>
#include <span>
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

std::optional<DeletionQueueItem> ScanStore::queuedItem(const CleanupCandidate& candidate,
                                                       const std::vector<std::string>& running,
                                                       std::vector<std::string>& refusals) {
    if (candidate.isAggregate) {
        refusals.emplace_back(aggregateRefusal);
        return std::nullopt;
    }
    std::vector<DeleteRiskFinding> findings = DeleteRiskAnalyzer::risks(candidate.path, candidate.kind);
    for (auto& finding : runningApplicationRisks(candidate, running)) {
        findings.push_back(std::move(finding));
    }
    // The node is read now and kept with the item; the move takes it only while the path still names
    // it. A path that no longer names what the scan read (replaced, rewritten, or reached through a
    // folder that became a link) is not queued at all. A missing one is queued with its blocking
    // finding, as before.
    const bool missing = std::ranges::any_of(findings, [](const DeleteRiskFinding& finding) {
        return finding.kind == DeleteRiskKind::missingOnDisk;
    });
    auto identity = FileIdentity::at(paths::standardized(paths::unescapedPath(candidate.path)));
    if (!missing && (!identity || (candidate.scanned && !candidate.scanned->matches(*identity)))) {
        refusals.push_back(trashmoves::changedSinceSeen(candidate.name, trashmoves::SeenAt::scan));
        return std::nullopt;
    }
    return DeletionQueueItem{candidate, std::move(findings), identity};
}

void ScanStore::queueCleanupCandidate(const CleanupCandidate& candidate) {
    queueCandidates(std::span{&candidate, 1});
}

void ScanStore::queueCleanupRecommendation(const CleanupRecommendation& recommendation) {
    if (recommendation.candidates().empty()) {
        return;
    }
    queueCandidates(recommendation.candidates());
}

ScanStore::QueuedBatch ScanStore::queuedBatch(std::span<const CleanupCandidate> candidates,
                                              const std::vector<std::string>& running) {
    QueuedBatch batch;
    for (const auto& candidate : candidates) {
        if (auto item = queuedItem(candidate, running, batch.refusals)) {
            batch.items.push_back(std::move(*item));
        }
    }
    return batch;
}

void ScanStore::addToQueue(QueuedBatch batch) {
    // One new queue serves the whole batch: queueing thousands one by one would copy the queue once
    // per candidate. Queued paths keep their items (the first wins).
    std::vector<DeletionQueueItem> items = deletionQueue_.items();
    std::ranges::move(batch.items, std::back_inserter(items));
    setDeletionQueue(DeletionQueue{std::move(items)});
    // What was refused must still be seen after the others were queued.
    setDeletionQueueMessage(batch.refusals.empty()
                                ? std::nullopt
                                : std::optional<std::string>{trashmoves::firstFailures(batch.refusals)});
}

void ScanStore::queueCandidates(std::span<const CleanupCandidate> candidates) {
    addToQueue(queuedBatch(candidates, runningApplications_->applicationPaths()));
}

void ScanStore::queueCleanupCandidates(std::vector<CleanupCandidate> candidates) {
    // Listing the running programs reads all of /proc, and each candidate's checks read the disk:
    // both happen once for the batch, on a worker.
    const TaskHandle job = TaskHandle::make();
    runJob<QueuedBatch>(
        job,
        [running = runningApplications_, candidates = std::move(candidates)](std::stop_token) {
            return queuedBatch(candidates, running->applicationPaths());
        },
        [clearings = queueClearings_](ScanStore& store, std::optional<QueuedBatch> batch,
                                      std::exception_ptr error) {
            if (store.queueClearings_ != clearings) {
                return; // the user cleared the queue meanwhile
            }
            if (batch) {
                store.addToQueue(std::move(*batch));
            } else if (auto message = failureMessage(error)) {
                store.setDeletionQueueMessage(std::move(message));
            }
        });
}

void ScanStore::setDeletionQueue(DeletionQueue queue) {
    // The screens write the queue too; a gathered node never enters it, whoever built the item.
    if (std::ranges::any_of(queue.items(), &DeletionQueueItem::isAggregate)) {
        std::vector<DeletionQueueItem> items;
        std::ranges::copy_if(queue.items(), std::back_inserter(items),
                             [](const DeletionQueueItem& item) { return !item.isAggregate; });
        queue = DeletionQueue{std::move(items)};
        setDeletionQueueMessage(std::string{aggregateRefusal});
    }
    assign(deletionQueue_, std::move(queue), &ScanStore::deletionQueueChanged);
}

void ScanStore::clearDeletionQueue() {
    ++queueClearings_;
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
    // What moves is decided here, from the queue as confirmed; the worker only moves these paths, and
    // each only while it is still the node that was queued. Queued paths come from scans, which escape
    // names that are not UTF-8: move the file the path stands for, never the one its text would name.
    // No gathered node is here: setDeletionQueue keeps them out.
    std::vector<trashmoves::TrashRequest> requests;
    std::vector<std::string> queued;
    for (const auto& item : deletionQueue_.items()) {
        requests.push_back(
            {paths::unescapedPath(item.path), item.name, item.identity, trashmoves::SeenAt::queued});
        queued.push_back(item.path);
    }
    const std::size_t total = requests.size();
    moveInBackground(
        TrashMoveOrigin::deletionQueue, total,
        [requests = std::move(requests)](std::stop_token stop, const trashmoves::MoveProgress& progress) {
            return trashmoves::moveAll(requests, std::move(stop), progress);
        },
        [queued = std::move(queued)](ScanStore& store, trashmoves::TrashOutcome outcome) {
            // Everything that failed stays queued, with what was queued while the move ran;
            // what moved leaves the queue and every other list.
            std::vector<std::string> moved;
            for (std::size_t i = 0; i < queued.size(); ++i) {
                if (trashmoves::wasMoved(outcome, i)) {
                    moved.push_back(paths::unescapedPath(queued[i]));
                }
            }
            store.forgetMovedItems(moved);
            store.reportTrashMove(trashmoves::outcomeMessage(outcome.movedCount, "item", outcome.failures,
                                                             trashmoves::FailureWording::countAndNoun),
                                  TrashMoveOrigin::deletionQueue);
        });
}

void ScanStore::moveInBackground(TrashMoveOrigin origin, std::size_t total, TrashMoveWork work,
                                 std::function<void(ScanStore&, trashmoves::TrashOutcome)> apply) {
    const TaskHandle job = TaskHandle::make();
    trashMoveOrigin_ = origin;
    setTrashMoveProgress(TrashMoveProgress{0, total});
    setTrashMoveTask(job);
    // Tens of thousands of moves a minute: the screen hears of them a few times a second, and of the
    // last one at once.
    auto report = [show = reportWhileCurrent<TrashMoveProgress>(job, &ScanStore::trashMoveTask_,
                                                                &ScanStore::setTrashMoveProgress),
                   last = std::chrono::steady_clock::time_point{}](std::size_t done, std::size_t of) mutable {
        const auto now = std::chrono::steady_clock::now();
        if (done != of && now - last < std::chrono::milliseconds{100}) {
            return;
        }
        last = now;
        show(TrashMoveProgress{done, of});
    };
    runJob<trashmoves::TrashOutcome>(
        job,
        [work = std::move(work), report = std::move(report)](std::stop_token stop) mutable {
            const std::function<void(std::size_t, std::size_t)> progress = std::ref(report);
            return work(std::move(stop), progress);
        },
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
            store.setTrashMoveProgress(std::nullopt);
            store.setTrashMoveTask(std::nullopt);
            apply(store, std::move(*outcome));
        });
}

void ScanStore::cancelTrashMove() {
    if (trashMoveTask_) {
        trashMoveTask_->cancel();
    }
}

void ScanStore::setTrashMoveProgress(std::optional<TrashMoveProgress> progress) {
    assign(trashMoveProgress_, std::move(progress), &ScanStore::trashMoveProgressChanged);
}

void ScanStore::setTrashMoveTask(std::optional<TaskHandle> task) {
    assign(trashMoveTask_, std::move(task), &ScanStore::movingToTrashChanged);
}

} // namespace sorvane
