// Section navigation: each section shows and starts the work it needs.

#include <sorvane/core/Paths.h>
#include <sorvane/services/platform/StandardFolders.h>
#include <sorvane/store/RealHomeDirectory.h>
#include <sorvane/store/ScanStore.h>

namespace sorvane {
namespace {

// A standard folder of the user's own home, taken below the real home rather than the process's
// home; a folder the environment places elsewhere stays where it is.
std::string belowRealHome(const std::string& folder) {
    const std::string processHome = paths::standardized(platform::StandardFolders::home());
    if (!paths::isSameOrDescendant(folder, processHome)) {
        return folder;
    }
    const std::string rest = folder.substr(std::min(folder.size(), processHome.size()));
    return paths::standardized(realHomeDirectoryURL() + rest);
}

} // namespace

void ScanStore::navigate(AppSection to) {
    setSection(to);
    switch (to) {
    case AppSection::home:
        refreshDashboard();
        break;
    case AppSection::junk:
        startQuickCategoryScan(belowRealHome(platform::StandardFolders::caches()), AppSection::junk);
        break;
    case AppSection::trash:
        startQuickCategoryScan(belowRealHome(platform::StandardFolders::trash()), AppSection::trash);
        break;
    case AppSection::downloads:
        // The process's own Downloads folder, not the real home's.
        startQuickCategoryScan(platform::StandardFolders::downloads(), AppSection::downloads);
        break;
    case AppSection::oldLarge: {
        // Exact text comparison: a saved target with a trailing "/" is another folder.
        const std::string home = realHomeDirectoryURL();
        if (result_ && result_->targetPath == home) {
            break;
        }
        const auto saved = std::find_if(recentScans_.begin(), recentScans_.end(),
                                        [&](const RecentScan& entry) { return entry.targetPath == home; });
        if (saved != recentScans_.end()) {
            loadRecentScan(RecentScan{*saved});
        }
        break;
    }
    case AppSection::smartScan:
    case AppSection::duplicates:
    case AppSection::analyzer:
        break;
    }
}

} // namespace sorvane
