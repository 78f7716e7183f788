#include <sorvane/core/FileCategory.h>
#include <sorvane/core/Paths.h>
#include <sorvane/services/DirectoryTalliskService.h>
#include <sorvane/services/platform/StandardFolders.h>

#include "FolderWalker.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <thread>

namespace sorvane {

std::vector<QuickCategory> DirectoryTalliskService::quickOverview(std::stop_token stop) {
    std::vector<QuickCategory> categories;
    std::string stateFolder;
    {
        const std::scoped_lock executor{executor_};
        namespace folders = platform::StandardFolders;
        const Date scannedAt = std::chrono::system_clock::now();
        const std::string caches = folders::caches();
        const std::string trash = folders::trash();
        const std::string downloads = folders::downloads();
        categories = {
            {"junk", "Junk", caches, {caches}, 0, 0, 0, scannedAt},
            {"trash", "Trash", trash, {trash}, 0, 0, 0, scannedAt},
            {"downloads", "Downloads", downloads, {downloads}, 0, 0, 0, scannedAt},
        };
        stateFolder = folders::state();
    }
    const auto size = [&](QuickCategory& category) {
        for (const std::string& path : category.paths) {
            const DirectoryStat stat = directoryStat(path, stop);
            category.bytes += stat.bytes;
            category.allocated += stat.allocated;
            category.itemCount += stat.files;
        }
    };
    // Junk: the caches whole, and of the state folder its logs only.
    const auto sizeJunk = [&](QuickCategory& junk) {
        size(junk);
        for (FoundLog& log : findLogs({stateFolder}, stop)) {
            junk.bytes += log.item.size;
            junk.allocated += log.item.allocated;
            junk.itemCount += log.files;
            junk.paths.push_back(std::move(log.item.path));
        }
    };
    {
        // The slowest folder (usually the caches) sets the time: the three are walked side by side.
        std::array<std::jthread, 2> helpers{std::jthread{size, std::ref(categories[1])},
                                            std::jthread{size, std::ref(categories[2])}};
        sizeJunk(categories[0]);
    }
    const std::scoped_lock executor{executor_};
    std::ranges::sort(categories, {}, &QuickCategory::label);
    return categories;
}

DirectoryTalliskService::DirectoryStat DirectoryTalliskService::directoryStat(const std::string& path,
                                                                              std::stop_token stop) {
    std::atomic<std::uint64_t> bytes{0};
    std::atomic<std::uint64_t> files{0};
    std::atomic<std::uint64_t> allocated{0};
    // Nothing is kept per file: the totals are all that is wanted, in no particular order.
    folderwalk::OrderedTreeWalk<std::uint64_t> walk{
        [&](const folderwalk::Entry& entry) -> std::optional<std::uint64_t> {
            struct statx status {};
            if (::statx(entry.directoryFd, entry.relativeName, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                        STATX_TYPE | STATX_SIZE | STATX_BLOCKS, &status) == 0 &&
                S_ISREG(status.stx_mode)) {
                const DirectoryStat file = fileStat(status);
                bytes.fetch_add(file.bytes, std::memory_order_relaxed);
                files.fetch_add(1, std::memory_order_relaxed);
                allocated.fetch_add(file.allocated, std::memory_order_relaxed);
            }
            return std::nullopt;
        },
        std::move(stop), folderwalk::workerThreads()};
    std::vector<std::uint64_t> unused;
    // A stopped walk keeps its partial totals: the caller shows what was counted.
    static_cast<void>(walk.walk(path, unused));
    return {bytes.load(), files.load(), allocated.load()};
}

DirectoryTalliskService::DirectoryStat DirectoryTalliskService::fileStat(const struct statx& status) {
    const std::uint64_t size = (status.stx_mask & STATX_SIZE) != 0 ? status.stx_size : 0;
    // st_blocks counts 512-byte units whatever the file system's block size; a file system that gives
    // none is taken at the file's size.
    const std::uint64_t allocated = (status.stx_mask & STATX_BLOCKS) != 0 ? status.stx_blocks * 512 : size;
    return {size, 1, allocated};
}

FileCategory DirectoryTalliskService::category(std::string_view path) {
    return categoryOfPath(path);
}

} // namespace sorvane
