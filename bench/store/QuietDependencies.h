#pragma once
// The store's dependencies for its benchmarks: the real scanner client, history and finders, and
// desktop services that answer nothing (no folder picker, notifications, running applications or
// mounted volumes), so a benchmark times the store and never the desktop.

#include <filesystem>
#include <sorvane/services/RustScannerClient.h>
#include <sorvane/services/ScannerProcessController.h>
#include <sorvane/store/AppDependencies.h>

namespace sorvane::bench {

class NoPicker final : public FolderPicker {
public:
    std::optional<std::string> chooseFolder(const FolderPanel&) override { return std::nullopt; }
};
class NoNotifier final : public Notifier {
public:
    void requestPermission() override {}
    void notify(const std::string&, const std::string&) override {}
};
class NoApplications final : public RunningApplications {
public:
    std::vector<std::string> applicationPaths() const override { return {}; }
};
class NoVolumes final : public MountedVolumeProviding {
public:
    std::vector<MountedVolume> mountedVolumes() const override { return {}; }
};

// Saved scans and free-space readings go into `history`.
[[nodiscard]] inline AppDependencies quietDependencies(const std::filesystem::path& history) {
    AppDependencies dependencies;
    dependencies.scanner = std::make_shared<RustScannerClient>(std::make_shared<ScannerProcessController>());
    dependencies.history = std::make_shared<ScanHistoryStore>(history);
    dependencies.cleanupEngine =
        std::make_shared<const CleanupEngine>(std::vector<CleanupRule>{}, std::vector<CleanupRule>{});
    dependencies.volumeProvider = std::make_shared<NoVolumes>();
    dependencies.directoryTallisk = std::make_shared<DirectoryTalliskService>();
    dependencies.duplicateFinder = std::make_shared<DuplicateFinderService>();
    dependencies.freeSpaceHistory =
        std::make_shared<FreeSpaceHistoryStore>((history / "free-space-history.json").string());
    dependencies.securityScopedAccess = std::make_shared<SecurityScopedAccessManager>();
    dependencies.folderPicker = std::make_shared<NoPicker>();
    dependencies.notifier = std::make_shared<NoNotifier>();
    dependencies.runningApplications = std::make_shared<NoApplications>();
    return dependencies;
}

} // namespace sorvane::bench
