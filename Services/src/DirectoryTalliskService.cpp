#include <sorvane/core/Paths.h>
#include <sorvane/services/DirectoryTalliskService.h>
#include <sorvane/services/platform/StandardFolders.h>

#include "FolderWalker.h"
#include "PathCategory.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

namespace sorvane {

std::vector<QuickCategory> DirectoryTalliskService::quickOverview(std::stop_token stop) {
    std::vector<QuickCategory> categories;
    {
        const std::scoped_lock executor{executor_};
        namespace folders = platform::StandardFolders;
        const Date scannedAt = std::chrono::system_clock::now();
        const std::string caches = folders::caches();
        const std::string trash = folders::trash();
        const std::string downloads = folders::downloads();
        categories = {
            {"junk", "Junk", caches, {caches, folders::logs()}, 0, 0, scannedAt},
            {"trash", "Trash", trash, {trash}, 0, 0, scannedAt},
            {"downloads", "Downloads", downloads, {downloads}, 0, 0, scannedAt},
        };
    }
    const auto size = [&](QuickCategory& category) {
        for (const std::string& path : category.paths) {
            const DirectoryStat stat = directoryStat(path, stop);
            category.bytes += stat.bytes;
            category.itemCount += stat.files;
        }
    };
    {
        // The slowest folder (usually the caches) sets the time: the three are walked side by side.
        std::array<std::jthread, 2> helpers{std::jthread{size, std::ref(categories[1])},
                                            std::jthread{size, std::ref(categories[2])}};
        size(categories[0]);
    }
    const std::scoped_lock executor{executor_};
    std::ranges::sort(categories, {}, &QuickCategory::label);
    return categories;
}

DirectoryTalliskService::DirectoryStat DirectoryTalliskService::directoryStat(const std::string& path,
                                                                              std::stop_token stop) {
    DirectoryStat stat;
    // A stopped walk keeps its partial totals: the caller shows what was counted.
    static_cast<void>(folderwalk::walkRegularFiles(path, stop, [&](const folderwalk::Entry& entry) {
        struct statx status {};
        if (::statx(entry.directoryFd, entry.relativeName, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                    STATX_TYPE | STATX_SIZE, &status) != 0 ||
            !S_ISREG(status.stx_mode)) {
            return;
        }
        stat.bytes += (status.stx_mask & STATX_SIZE) != 0 ? status.stx_size : 0;
        ++stat.files;
    }));
    return stat;
}

FileCategory DirectoryTalliskService::category(std::string_view path) {
    return categoryOfPath(path);
}

} // namespace sorvane
