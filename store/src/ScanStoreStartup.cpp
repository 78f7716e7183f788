// The last steps of construction, and keeping the volume list current while volumes come and go.

#include <sorvane/core/Error.h>
#include <sorvane/store/ScanStore.h>

namespace sorvane {

void ScanStore::runStartupSequence() {
    setMountedVolumeObserver(
        std::make_unique<MountedVolumeObserver>([this] { scheduleMountedVolumesReload(); }));
    reloadRecentScans();
    refreshDashboard();
    requestNotificationPermission();
}

void ScanStore::scheduleMountedVolumesReload() {
    // One queued reload per event, each reading the volumes as they are when it runs; post() drops it
    // once the store is gone.
    post([](ScanStore& store) { store.setMountedVolumes(store.volumeProvider_->mountedVolumes()); });
}

std::optional<std::string> ScanStore::failureMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return std::nullopt; // cancellation is no failure
    } catch (const std::exception& failure) {
        return std::string{failure.what()};
    }
}

void ScanStore::setMountedVolumeObserver(std::unique_ptr<MountedVolumeObserver> observer) {
    assignEvery(mountedVolumeObserver_, std::move(observer), &ScanStore::mountedVolumeObserverChanged);
}

} // namespace sorvane
