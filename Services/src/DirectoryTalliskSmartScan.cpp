#include <sorvane/core/Error.h>
#include <sorvane/core/LogFiles.h>
#include <sorvane/core/Paths.h>
#include <sorvane/core/Text.h>
#include <sorvane/services/DirectoryTalliskService.h>
#include <sorvane/services/platform/StandardFolders.h>

#include "FileTimestamps.h"
#include "FolderWalker.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <initializer_list>
#include <iterator>
#include <optional>

namespace sorvane {
namespace {

// The installers "Old Installers" lists: the disk images and packages of macOS, and those of Linux
// (Debian and RPM packages, AppImages, Flatpak bundles and references, snaps, self-extracting .run).
constexpr std::array<std::string_view, 11> installerExtensions{
    "dmg", "pkg", "mpkg", "iso", "deb", "rpm", "appimage", "flatpak", "flatpakref", "snap", "run"};

bool isHidden(std::string_view name) {
    return name.starts_with('.');
}

std::optional<struct statx> statEntry(const folderwalk::Entry& entry) {
    struct statx status {};
    if (::statx(entry.directoryFd, entry.relativeName, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_BLOCKS,
                &status) != 0) {
        return std::nullopt;
    }
    return status;
}

SmartScanItem makeItem(const folderwalk::Entry& entry, const struct statx& status,
                       const DirectoryTalliskService::DirectoryStat& measured, FileCategory category) {
    SmartScanItem item;
    item.name = std::string{entry.name};
    item.path = entry.path();
    item.size = measured.bytes;
    item.allocated = measured.allocated;
    item.isDirectory = S_ISDIR(status.stx_mode);
    item.category = category;
    item.identity = FileIdentity::from(status);
    if ((status.stx_mask & STATX_MTIME) != 0) {
        item.modifiedAt = dateFromTimestamp(status.stx_mtime);
    }
    return item;
}

} // namespace

std::vector<DirectoryTalliskService::SmartDefinition> DirectoryTalliskService::smartDefinitions() const {
    namespace folders = platform::StandardFolders;
    using Mode = SmartDefinition::Mode;
    const std::string home = folders::home();
    const auto belowHome = [&home](std::initializer_list<std::string_view> relatives) {
        std::vector<std::string> found;
        for (const std::string_view relative : relatives) {
            found.push_back(paths::appending(home, relative));
        }
        return found;
    };
    // The Linux places of the three developer-tool places: Xcode's derived data, iOS device support
    // and Xcode archives become the build tools' dependency caches, the debuggers' downloaded symbols
    // and the Android emulators. Their keys, safety and modes stay those of the places they replace.
    const std::vector<std::string> buildCaches =
        belowHome({".gradle/caches", ".m2/repository", ".cargo/registry", ".npm/_cacache", "go/pkg/mod",
                   ".nuget/packages"});
    // Each folder read once: the caches and Downloads may come from the environment and user-dirs.dirs.
    const std::string caches = folders::caches();
    const std::string downloads = folders::downloads();
    const std::string debugSymbols = paths::appending(caches, "debuginfod_client");
    const std::string emulators = paths::appending(home, ".android/avd");
    return {
        {"userCaches",
         "User Caches",
         "Temporary app caches \u2014 apps rebuild these automatically.",
         caches,
         true,
         Mode::children,
         {caches}},
        // Linux keeps logs among application state: the log files and folders, never the state itself.
        {"appLogs", "Application Logs", "Diagnostic logs written by installed apps.", folders::state(), true,
         Mode::logs, folders::logSearchFolders()},
        {"xcodeDerivedData", "Build Caches",
         "Downloaded dependencies and build outputs \u2014 the build tools fetch or rebuild them on the next "
         "build.",
         buildCaches.front(), true, Mode::children, buildCaches},
        {"iosDeviceSupport",
         "Debug Symbols",
         "Debug information downloaded by debuggers \u2014 fetched again when needed.",
         debugSymbols,
         true,
         Mode::children,
         {debugSymbols}},
        {"xcodeArchives",
         "Android Emulators",
         "Virtual devices and their disks \u2014 keep the ones you still test on.",
         emulators,
         false,
         Mode::children,
         {emulators}},
        {"downloadInstallers",
         "Old Installers",
         "Disk images and installer packages left in Downloads.",
         downloads,
         false,
         Mode::installers,
         {downloads}},
    };
}

SmartScanResult DirectoryTalliskService::smartScan(const SmartScanProgressCallback& progress,
                                                   std::stop_token stop) {
    // The whole walk, folder sizing included, holds the executor.
    const std::scoped_lock executor{executor_};
    const std::vector<SmartDefinition> definitions = smartDefinitions();
    const auto isPlaceOfItsOwn = [&definitions](const std::string& path) {
        return std::ranges::any_of(definitions, [&path](const SmartDefinition& definition) {
            return std::ranges::find(definition.searched, path) != definition.searched.end();
        });
    };
    const auto total = static_cast<std::int64_t>(definitions.size());
    SmartScanResult result;
    for (std::size_t index = 0; index < definitions.size(); ++index) {
        const SmartDefinition& definition = definitions[index];
        throwIfStopRequested(stop);
        if (progress) {
            progress({definition.label, static_cast<std::int64_t>(index), total});
        }
        std::vector<SmartScanItem> items;
        switch (definition.mode) {
        case SmartDefinition::Mode::children:
            for (const std::string& folder : definition.searched) {
                std::ranges::move(enumerateChildren(folder, stop), std::back_inserter(items));
            }
            // A place inside another (the debuggers' symbols among the caches) is listed once, as itself.
            std::erase_if(items, [&](const SmartScanItem& item) { return isPlaceOfItsOwn(item.path); });
            break;
        case SmartDefinition::Mode::installers:
            items = enumerateInstallers(definition.root);
            break;
        case SmartDefinition::Mode::logs:
            items = enumerateLogs(definition.searched, stop);
            break;
        }
        if (items.empty()) {
            continue;
        }
        std::ranges::stable_sort(items, std::ranges::greater{}, &SmartScanItem::size);
        result.categories.push_back({definition.key, definition.label, definition.detail, definition.root,
                                     definition.isSafe, std::move(items)});
    }
    std::ranges::stable_sort(result.categories, std::ranges::greater{}, &SmartScanCategory::totalBytes);
    result.scannedAt = std::chrono::system_clock::now();
    return result;
}

std::vector<SmartScanItem> DirectoryTalliskService::enumerateChildren(const std::string& root,
                                                                      std::stop_token stop) {
    std::vector<SmartScanItem> items;
    static_cast<void>(folderwalk::listFolder(root, [&](const folderwalk::Entry& entry) {
        if (isHidden(entry.name) || stop.stop_requested()) {
            return;
        }
        const auto status = statEntry(entry);
        if (!status || S_ISLNK(status->stx_mode)) {
            return;
        }
        const DirectoryStat measured =
            S_ISDIR(status->stx_mode) ? directoryStat(entry.path(), stop) : fileStat(*status);
        if (measured.bytes > 0) {
            items.push_back(makeItem(entry, *status, measured, category(entry.name)));
        }
    }));
    return items;
}

std::vector<SmartScanItem> DirectoryTalliskService::enumerateInstallers(const std::string& root) {
    std::vector<SmartScanItem> items;
    static_cast<void>(folderwalk::listFolder(root, [&](const folderwalk::Entry& entry) {
        if (isHidden(entry.name) ||
            std::ranges::find(installerExtensions, text::lowercased(paths::extension(entry.name))) ==
                installerExtensions.end()) {
            return;
        }
        const auto status = statEntry(entry);
        if (!status || !S_ISREG(status->stx_mode) || (status->stx_mask & STATX_SIZE) == 0 ||
            status->stx_size == 0) {
            return;
        }
        items.push_back(makeItem(entry, *status, fileStat(*status), FileCategory::diskImages));
    }));
    return items;
}

std::vector<DirectoryTalliskService::FoundLog>
DirectoryTalliskService::findLogs(const std::vector<std::string>& folders, std::stop_token stop) {
    std::vector<FoundLog> found;
    folderwalk::FolderListing listing;
    for (const std::string& folder : folders) {
        // Depth first, each folder's entries in listing order; only a searched folder itself may be a link.
        std::vector<std::pair<std::string, bool>> pending{{folder, true}};
        while (!pending.empty() && !stop.stop_requested()) {
            const auto [path, isRoot] = std::move(pending.back());
            pending.pop_back();
            if (!listing.read(path, isRoot)) {
                continue;
            }
            std::vector<std::pair<std::string, bool>> below;
            logfiles::DatabaseJournals journals;
            listing.forEach([&journals](const folderwalk::Entry& entry) { journals.noteEntry(entry.name); });
            listing.forEach([&](const folderwalk::Entry& entry) {
                if (stop.stop_requested() || entry.type == folderwalk::EntryType::symbolicLink) {
                    return;
                }
                const bool isFolder = entry.type == folderwalk::EntryType::directory;
                if (isFolder && !logfiles::isLogFolderName(entry.name)) {
                    if (!folderwalk::isPackageName(entry.name)) {
                        below.emplace_back(entry.path(), false);
                    }
                    return;
                }
                if (!isFolder && (entry.type != folderwalk::EntryType::regularFile ||
                                  !logfiles::isLogFileName(entry.name) || journals.isJournal(entry.name))) {
                    return;
                }
                const auto status = statEntry(entry);
                if (!status || (isFolder ? !S_ISDIR(status->stx_mode) : !S_ISREG(status->stx_mode))) {
                    return;
                }
                const DirectoryStat measured =
                    isFolder ? directoryStat(entry.path(), stop) : fileStat(*status);
                if (measured.bytes > 0) {
                    found.push_back(
                        {makeItem(entry, *status, measured, category(entry.name)), measured.files});
                }
            });
            pending.insert(pending.end(), std::make_move_iterator(below.rbegin()),
                           std::make_move_iterator(below.rend()));
        }
    }
    return found;
}

std::vector<SmartScanItem> DirectoryTalliskService::enumerateLogs(const std::vector<std::string>& folders,
                                                                  std::stop_token stop) {
    std::vector<SmartScanItem> items;
    for (FoundLog& log : findLogs(folders, std::move(stop))) {
        items.push_back(std::move(log.item));
    }
    return items;
}

} // namespace sorvane
