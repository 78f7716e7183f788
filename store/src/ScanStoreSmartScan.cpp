// The Smart Scan job: a walk of the well-known places, its safe items preselected, and moving the
// selection to the Trash.

#include "ScanStoreJobs.h"
#include "TrashMoves.h"

#include <sorvane/core/Error.h>
#include <sorvane/core/Format.h>

namespace sorvane {

void ScanStore::startSmartScan() {
    if (smartScanTask_) {
        smartScanTask_->cancel();
    }
    setSmartScanResult(std::nullopt);
    setSmartScanError(std::nullopt);
    setSmartScanProgress(SmartScanProgress{"Preparing", 0, 6});
    setSelectedSmartItems({});

    const TaskHandle job = TaskHandle::make();
    setSmartScanTask(job);
    auto work = [tallisk = directoryTallisk_, report = reportWhileCurrent(job, &ScanStore::smartScanTask_,
                                                                          &ScanStore::setSmartScanProgress)](
                    std::stop_token stop) { return tallisk->smartScan(report, std::move(stop)); };
    runJob<SmartScanResult>(
        job, std::move(work),
        [job](ScanStore& store, std::optional<SmartScanResult> result, std::exception_ptr error) {
            store.finishSmartScan(job, std::move(result), error);
        });
}

void ScanStore::finishSmartScan(const TaskHandle& job, std::optional<SmartScanResult> result,
                                std::exception_ptr error) {
    if (smartScanTask_ != job) {
        return;
    }
    if (result) {
        std::unordered_set<std::string> safe;
        for (const auto& category : result->categories) {
            for (const auto& item : category.items) {
                if (category.isSafe) {
                    safe.insert(item.path);
                }
            }
        }
        const std::uint64_t total = result->totalBytes();
        setSmartScanResult(std::move(result));
        setSmartScanProgress(std::nullopt);
        setSelectedSmartItems(std::move(safe));
        notify("Smart Scan Complete", total != 0 ? formatByteCount(total) + " is ready to review."
                                                 : "Your computer is already clean.");
    } else {
        setSmartScanProgress(std::nullopt);
        if (auto message = failureMessage(error)) {
            setSmartScanError(std::move(message));
        }
    }
    setSmartScanTask(std::nullopt);
}

void ScanStore::cancelSmartScan() {
    if (smartScanTask_) {
        smartScanTask_->cancel();
        setSmartScanTask(std::nullopt);
    }
    setSmartScanProgress(std::nullopt);
}

void ScanStore::toggleSmartItem(const SmartScanItem& item) {
    modify(selectedSmartItems_, &ScanStore::selectedSmartItemsChanged,
           [&](std::unordered_set<std::string>& paths) {
               if (paths.erase(item.path) == 0) {
                   paths.insert(item.path);
               }
           });
}

void ScanStore::moveSelectedSmartItemsToTrash() {
    if (!smartScanResult_ || trashMoveTask_) {
        return;
    }
    // One place may lie inside another (log files inside the caches), so a chosen item can be listed
    // twice or sit inside a chosen folder; the batch moves each path once, and only while it is still
    // the node the walk listed.
    std::vector<trashmoves::TrashRequest> chosen;
    for (const auto& category : smartScanResult_->categories) {
        for (const auto& item : category.items) {
            if (selectedSmartItems_.contains(item.path)) {
                chosen.push_back({item.path, item.name, item.identity, trashmoves::SeenAt::scan});
            }
        }
    }
    auto work = [chosen](std::stop_token stop, const trashmoves::MoveProgress& progress) {
        return trashmoves::moveAll(chosen, std::move(stop), progress);
    };
    moveInBackground(TrashMoveOrigin::smartScan, chosen.size(), std::move(work),
                     [chosen](ScanStore& store, trashmoves::TrashOutcome outcome) {
                         std::vector<std::string> moved;
                         for (std::size_t i = 0; i < chosen.size(); ++i) {
                             if (trashmoves::wasMoved(outcome, i)) {
                                 moved.push_back(chosen[i].path);
                             }
                         }
                         store.forgetMovedItems(moved);
                         store.reportTrashMove(
                             trashmoves::outcomeMessage(outcome.movedCount, "item", outcome.failures,
                                                        trashmoves::FailureWording::countOnly),
                             TrashMoveOrigin::smartScan);
                         store.startSmartScan();
                         store.refreshDashboard();
                     });
}

void ScanStore::setSmartScanTask(std::optional<TaskHandle> task) {
    assign(smartScanTask_, std::move(task), &ScanStore::smartScanTaskChanged);
}
void ScanStore::setSmartScanResult(std::optional<SmartScanResult> result) {
    assignEvery(smartScanResult_, std::move(result), &ScanStore::smartScanResultChanged);
}
void ScanStore::setSmartScanProgress(std::optional<SmartScanProgress> progress) {
    assignEvery(smartScanProgress_, std::move(progress), &ScanStore::smartScanProgressChanged);
}
void ScanStore::setSmartScanError(std::optional<std::string> error) {
    assign(smartScanError_, std::move(error), &ScanStore::smartScanErrorChanged);
}
void ScanStore::setSelectedSmartItems(std::unordered_set<std::string> paths) {
    assign(selectedSmartItems_, std::move(paths), &ScanStore::selectedSmartItemsChanged);
}

} // namespace sorvane
