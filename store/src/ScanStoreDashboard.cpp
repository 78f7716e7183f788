// The dashboard refresh: the volume list, the quick-category sizes and the free-space history.

#include "ScanStoreJobs.h"

#include <future>

namespace sorvane {

void ScanStore::refreshDashboard() {
    if (dashboardTask_) {
        dashboardTask_->cancel();
    }
    setIsLoadingDashboard(true);
    setMountedVolumes(volumeProvider_->mountedVolumes());

    const TaskHandle job = TaskHandle::make();
    setDashboardTask(job);
    using History = FreeSpaceHistoryStore::History;
    auto work = [this, tallisk = directoryTallisk_, freeSpace = freeSpaceHistoryStore_,
                 volumes = mountedVolumes_](std::stop_token stop) {
        // Recording the history runs beside the category walk and always to its end: a stop only
        // shortens the walk, and both results are still stored.
        std::future<History> history =
            std::async(std::launch::async, [&freeSpace, &volumes] { return freeSpace->record(volumes); });
        std::vector<QuickCategory> categories = tallisk->quickOverview(stop);
        // Queued before the history, so observers see the new categories first.
        post([categories = std::move(categories)](ScanStore& store) mutable {
            store.setQuickCategories(std::move(categories));
        });
        return history.get();
    };
    runJob<History>(job, std::move(work),
                    [](ScanStore& store, std::optional<History> history, std::exception_ptr) {
                        if (history) {
                            store.setFreeSpaceHistory(std::move(*history));
                        }
                        store.setIsLoadingDashboard(false);
                    });
}

void ScanStore::setDashboardTask(std::optional<TaskHandle> task) {
    assign(dashboardTask_, std::move(task), &ScanStore::dashboardTaskChanged);
}
void ScanStore::setQuickCategories(std::vector<QuickCategory> categories) {
    assignEvery(quickCategories_, std::move(categories), &ScanStore::quickCategoriesChanged);
}
void ScanStore::setIsLoadingDashboard(bool loading) {
    assign(isLoadingDashboard_, loading, &ScanStore::isLoadingDashboardChanged);
}
void ScanStore::setFreeSpaceHistory(FreeSpaceHistoryStore::History history) {
    assignEvery(freeSpaceHistory_, std::move(history), &ScanStore::freeSpaceHistoryChanged);
}

} // namespace sorvane
