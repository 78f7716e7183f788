// Folder access: the approval panel that turns a wanted folder into an accessible one, and the
// home-folder approval of the first-run guide.

#include <sorvane/core/UserFolders.h>
#include <sorvane/store/RealHomeDirectory.h>
#include <sorvane/store/ScanStore.h>

namespace sorvane {

// Folder approval asks the access manager first, opens the picker if access is missing inside a
// sandbox, and registers what the user picks. Outside a sandbox no panel opens.
std::string realHomeDirectoryURL() {
    return userfolders::userDatabaseHome();
}

bool ScanStore::hasHomeFolderAccess() const {
    return securityScopedAccess_->hasAccess(realHomeDirectoryURL());
}

std::optional<std::string> ScanStore::accessibleURL(const std::string& path, const std::string& message) {
    if (securityScopedAccess_->hasAccess(path) || !SecurityScopedAccessManager::isSandboxed()) {
        return path;
    }
    const auto chosen =
        folderPicker_->chooseFolder(FolderPanel{path, message, "Allow Access", FolderCreation::disallowed});
    if (chosen) {
        securityScopedAccess_->registerFolder(*chosen);
    }
    // This is the folder the user picked, which may differ from the one asked for, so callers
    // continue with the returned value and not with their own path.
    return chosen;
}

void ScanStore::grantHomeFolderAccess() {
    if (SecurityScopedAccessManager::isSandboxed()) {
        const auto chosen = folderPicker_->chooseFolder(FolderPanel{
            realHomeDirectoryURL(),
            "Choose your Home folder. Sorvane stays offline and only reads locations you approve.",
            "Allow Access", FolderCreation::disallowed});
        if (chosen) {
            securityScopedAccess_->registerFolder(*chosen);
        }
    }
    // Runs after a declined panel and outside a sandbox too.
    refreshDashboard();
}

} // namespace sorvane
