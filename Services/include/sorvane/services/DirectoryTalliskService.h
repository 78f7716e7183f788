#pragma once
// Sizes the dashboard's quick categories and walks the Smart Scan places. Operations that the design
// puts on the service's serial executor (a Smart Scan, the start and the end of a quick overview) run
// one at a time; folder sizing itself runs on any thread.

#include <sorvane/core/FileCategory.h>
#include <sorvane/services/QuickCategory.h>
#include <sorvane/services/SmartScanProgress.h>
#include <sorvane/services/SmartScanResult.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

struct statx;

namespace sorvane {

class DirectoryTalliskService {
public:
    // May be called from any thread; must not block.
    using SmartScanProgressCallback = std::function<void(const SmartScanProgress&)>;

    // What one folder holds: logical bytes and number of regular files below it, and the bytes those
    // files take on disk (what moving them frees: a sparse file takes less than its size).
    struct DirectoryStat {
        std::uint64_t bytes = 0;
        std::uint64_t files = 0;
        std::uint64_t allocated = 0;
    };

    // One Smart Scan place.
    struct SmartDefinition {
        enum class Mode {
            children,   // every visible top-level entry of each of `searched`, with its size
            installers, // only installer files directly inside the folder
            logs,       // the log files and log folders anywhere below `searched`, each taken whole
        };
        std::string key;
        std::string label;
        std::string detail;
        std::string root;
        bool isSafe = false;
        Mode mode = Mode::children;
        std::vector<std::string> searched; // the folders listed or searched, `root` first

        friend bool operator==(const SmartDefinition&, const SmartDefinition&) = default;
    };

    DirectoryTalliskService() = default;
    DirectoryTalliskService(const DirectoryTalliskService&) = delete;
    DirectoryTalliskService& operator=(const DirectoryTalliskService&) = delete;
    virtual ~DirectoryTalliskService() = default;

    // The junk, Trash and Downloads folders sized in parallel, sorted by label. Junk is the caches
    // folder and the logs of the state folder (the caches' own logs are already inside the caches);
    // its `paths` are the caches folder and each log file and log folder found. A stop ends the walks
    // early: the three categories then hold what was counted so far.
    [[nodiscard]] virtual std::vector<QuickCategory> quickOverview(std::stop_token stop);

    // Lists the Smart Scan places in order. The only failure is CancellationError, noticed before each
    // place; no partial result is returned.
    [[nodiscard]] virtual SmartScanResult smartScan(const SmartScanProgressCallback& progress,
                                                    std::stop_token stop);

    // The six places, built afresh from the user's folders on every call.
    [[nodiscard]] virtual std::vector<SmartDefinition> smartDefinitions() const;

    // The building blocks of the walks; none keeps state.

    // Regular files below the folder; symbolic links not followed, packages not entered. On a stop it
    // returns what it counted so far; a folder that cannot be read counts nothing.
    [[nodiscard]] static DirectoryStat directoryStat(const std::string& path, std::stop_token stop);
    // One regular file's figures, from a statx result that asked for its size and blocks.
    [[nodiscard]] static DirectoryStat fileStat(const struct statx& status);
    // The visible top-level entries of the folder with a size above 0, in listing order. After a stop
    // the remaining entries are skipped.
    [[nodiscard]] static std::vector<SmartScanItem> enumerateChildren(const std::string& root,
                                                                      std::stop_token stop);
    // The non-empty installer files (disk images and packages) directly inside the folder.
    [[nodiscard]] static std::vector<SmartScanItem> enumerateInstallers(const std::string& root);
    // The non-empty log files and log folders (sorvane/core/LogFiles.h) below the folders, in walk
    // order; a log folder is sized whole and not searched further. Links are not followed, packages
    // not entered; after a stop the remaining entries are skipped.
    [[nodiscard]] static std::vector<SmartScanItem> enumerateLogs(const std::vector<std::string>& folders,
                                                                  std::stop_token stop);
    // From the lower-cased extension of the path's last component; folders alike (".app" is `apps`).
    [[nodiscard]] static FileCategory category(std::string_view path);

private:
    struct FoundLog {
        SmartScanItem item;
        std::uint64_t files = 0; // regular files it holds: 1 for a log file
    };
    [[nodiscard]] static std::vector<FoundLog> findLogs(const std::vector<std::string>& folders,
                                                        std::stop_token stop);

    std::mutex executor_;
};

} // namespace sorvane
