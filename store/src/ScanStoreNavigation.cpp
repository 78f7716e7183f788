// Section navigation: each section shows and starts the work it needs.

#include <sorvane/services/platform/StandardFolders.h>
#include <sorvane/store/RealHomeDirectory.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/store/StandardFolderURLs.h>

namespace sorvane {

void ScanStore::navigate(AppSection to) {
    setSection(to);
    switch (to) {
    case AppSection::home:
        refreshDashboard();
        break;
    case AppSection::junk:
        startQuickCategoryScan(cachesFolderURL(), AppSection::junk);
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
