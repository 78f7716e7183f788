// The public ways to start a scan: the home folder, a chosen folder, a volume, a quick-category folder.

#include <sorvane/core/Paths.h>
#include <sorvane/store/RealHomeDirectory.h>
#include <sorvane/store/ScanStore.h>

#include <sys/stat.h>

#include <cerrno>

namespace sorvane {

// Each entry point turns a wanted location into a folder the app may read and hands it to
// startScan. An empty answer from accessibleURL or the folder picker ends the call with nothing
// changed. A volume mounted at "/" is sent to the home folder, because startScan refuses the root
// of the startup disk.
void ScanStore::scanHome() {
    const auto home =
        accessibleURL(realHomeDirectoryURL(), "Choose your Home folder so Sorvane can scan it.");
    if (home) {
        startScan(*home, AppSection::analyzer);
    }
}

void ScanStore::chooseFolderAndScan() {
    const auto chosen = folderPicker_->chooseFolder(FolderPanel{std::nullopt, std::nullopt, "Scan"});
    if (chosen) {
        // Registered first, because startScan asks hasAccess about this same path.
        securityScopedAccess_->registerFolder(*chosen);
        startScan(*chosen, AppSection::analyzer);
    }
}

void ScanStore::scanVolume(const MountedVolume& volume) {
    if (volume.path == "/") {
        scanHome();
        return;
    }
    const auto path = accessibleURL(volume.path, "Choose " + volume.name + " so Sorvane can scan this disk.");
    if (path) {
        startScan(*path, AppSection::analyzer);
    }
}

void ScanStore::startQuickCategoryScan(const std::string& path, AppSection section) {
    // Tested before the panel can open, so a busy store never asks for a folder it would not scan.
    if (isScanning() || directoryLoadTask_) {
        return;
    }
    const auto accessible = accessibleURL(path, "Choose " + std::string{paths::lastComponent(path)} +
                                                    " so Sorvane can analyze it.");
    if (!accessible) {
        return;
    }
    struct stat status {};
    // Just ENOENT counts as an empty section; another stat failure, such as EACCES, still goes to
    // startScan.
    if (::stat(accessible->c_str(), &status) != 0 && errno == ENOENT) {
        showEmptySection(*accessible, section);
    } else {
        startScan(*accessible, section);
    }
}

} // namespace sorvane
