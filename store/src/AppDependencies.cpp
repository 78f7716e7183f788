#include "ProcessRunningApplications.h"

#include <sorvane/services/LiveMountedVolumeProvider.h>
#include <sorvane/services/RustScannerClient.h>
#include <sorvane/services/ScannerProcessController.h>
#include <sorvane/services/platform/DBusNotifier.h>
#include <sorvane/services/platform/StandardFolders.h>
#include <sorvane/store/AppDependencies.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace sorvane {
namespace {

// Without a display there is nobody to answer a panel: every panel counts as cancelled.
class CancellingFolderPicker final : public FolderPicker {
public:
    std::optional<std::string> chooseFolder(const FolderPanel&) override { return std::nullopt; }
};

// The desktop's notification service; without one every notification is dropped, as a refused one
// would be.
class DesktopNotifier final : public Notifier {
public:
    void requestPermission() override { notifier_.requestPermission(); }
    void notify(const std::string& title, const std::string& body) override { notifier_.notify(title, body); }

private:
    platform::DBusNotifier notifier_;
};

AppDependencies buildLive(const AppDependencies::Desktop& desktop) {
    AppDependencies live;
    live.scanner = std::make_shared<RustScannerClient>(std::make_shared<ScannerProcessController>());
    live.history = std::make_shared<ScanHistoryStore>(ScanHistoryStore::defaultBaseURL());
    live.cleanupEngine =
        std::make_shared<const CleanupEngine>(CleanupRule::defaults(), CleanupRule::developerDefaults(),
                                              platform::StandardFolders::temporaryFolders());
    live.volumeProvider = std::make_shared<LiveMountedVolumeProvider>();
    live.directoryTallisk = std::make_shared<DirectoryTalliskService>();
    live.duplicateFinder = std::make_shared<DuplicateFinderService>();
    live.freeSpaceHistory = std::make_shared<FreeSpaceHistoryStore>(
        FreeSpaceHistoryStore::defaultFilePath(), FreeSpaceHistoryStore::defaultHistoryDays);
    live.securityScopedAccess = std::make_shared<SecurityScopedAccessManager>();
    // Before the container is complete, so folders approved in an earlier run are open before the
    // store exists.
    live.securityScopedAccess->restoreBookmarks();
    live.folderPicker =
        desktop.folderPicker ? desktop.folderPicker : std::make_shared<CancellingFolderPicker>();
    live.notifier = desktop.notifier ? desktop.notifier : std::make_shared<DesktopNotifier>();
    live.runningApplications = std::make_shared<ProcessRunningApplications>();
    return live;
}

} // namespace

void AppDependencies::requireComplete() const {
    const std::pair<const char*, bool> services[] = {
        {"scanner", scanner != nullptr},
        {"history", history != nullptr},
        {"cleanupEngine", cleanupEngine != nullptr},
        {"volumeProvider", volumeProvider != nullptr},
        {"directoryTallisk", directoryTallisk != nullptr},
        {"duplicateFinder", duplicateFinder != nullptr},
        {"freeSpaceHistory", freeSpaceHistory != nullptr},
        {"securityScopedAccess", securityScopedAccess != nullptr},
        {"folderPicker", folderPicker != nullptr},
        {"notifier", notifier != nullptr},
        {"runningApplications", runningApplications != nullptr},
    };
    std::string missing;
    for (const auto& [name, present] : services) {
        if (!present) {
            missing += (missing.empty() ? "" : ", ") + std::string{name};
        }
    }
    if (!missing.empty()) {
        throw std::invalid_argument("The store cannot be built: its dependency container lacks " + missing +
                                    ".");
    }
}

const AppDependencies& AppDependencies::live(const Desktop& desktop) {
    static const AppDependencies container = buildLive(desktop);
    return container;
}

} // namespace sorvane
