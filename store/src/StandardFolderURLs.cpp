/*
 * Moves a folder under the process's home to the same place under the real home; a folder
 * elsewhere comes back unchanged.
 */
#include <algorithm>
#include <sorvane/core/Paths.h>
#include <sorvane/services/platform/StandardFolders.h>
#include <sorvane/store/RealHomeDirectory.h>
#include <sorvane/store/StandardFolderURLs.h>

namespace sorvane {

std::string belowRealHome(const std::string& folder) {
    const std::string processHome = paths::standardized(platform::StandardFolders::home());
    if (!paths::isSameOrDescendant(folder, processHome)) {
        return folder;
    }
    // With home "/p" and folder "/p/x" this leaves "/x"; std::min keeps substr from throwing past
    // the end.
    const std::string rest = folder.substr(std::min(folder.size(), processHome.size()));
    return paths::standardized(realHomeDirectoryURL() + rest);
}

std::string cachesFolderURL() {
    return belowRealHome(platform::StandardFolders::caches());
}

} // namespace sorvane
