#pragma once
// The services the store is built from. The application builds the one live container on first use;
// tests build their own with fakes. Copies share the services: copying copies references.

#include <memory>
#include <sorvane/core/CleanupEngine.h>
#include <sorvane/core/ScanHistoryStore.h>
#include <sorvane/core/ScannerService.h>
#include <sorvane/services/DirectoryTalliskService.h>
#include <sorvane/services/DuplicateFinderService.h>
#include <sorvane/services/FreeSpaceHistoryStore.h>
#include <sorvane/services/MountedVolumeProviding.h>
#include <sorvane/services/SecurityScopedAccessManager.h>
#include <sorvane/store/FolderPicker.h>
#include <sorvane/store/Notifier.h>
#include <sorvane/store/RunningApplications.h>

namespace sorvane {

struct AppDependencies {
    std::shared_ptr<ScannerService> scanner;
    std::shared_ptr<ScanHistoryStore> history;
    std::shared_ptr<const CleanupEngine> cleanupEngine;
    std::shared_ptr<MountedVolumeProviding> volumeProvider;
    std::shared_ptr<DirectoryTalliskService> directoryTallisk;
    std::shared_ptr<DuplicateFinderService> duplicateFinder;
    std::shared_ptr<FreeSpaceHistoryStore> freeSpaceHistory;
    std::shared_ptr<SecurityScopedAccessManager> securityScopedAccess;
    // The desktop: open panels, notifications and the running applications.
    std::shared_ptr<FolderPicker> folderPicker;
    std::shared_ptr<Notifier> notifier;
    std::shared_ptr<RunningApplications> runningApplications;

    // What only the application can supply, because it needs a display; an absent picker is replaced
    // by one that cancels, an absent notifier by the desktop's notification service.
    struct Desktop {
        std::shared_ptr<FolderPicker> folderPicker;
        std::shared_ptr<Notifier> notifier;
    };

    // The process-wide container, built on the first call (thread-safe; a second caller waits) and
    // never rebuilt: the scanner client with its process controller, the history at its default folder,
    // the cleanup engine of the two rule catalogues, the live volume provider, and the folder-access
    // manager with its saved bookmarks already restored. Only the first call's `desktop` is used.
    [[nodiscard]] static const AppDependencies& live(const Desktop& desktop = {});

    // Throws std::invalid_argument naming every service that is absent. The store calls them all,
    // some only on a worker much later, so it checks its container when it is built.
    void requireComplete() const;
};

} // namespace sorvane
