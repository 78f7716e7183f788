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

namespace sorvane {

class DirectoryTalliskService {
public:
    // May be called from any thread; must not block.
    using SmartScanProgressCallback = std::function<void(const SmartScanProgress&)>;

    // What one folder holds: logical bytes and number of regular files below it.
    struct DirectoryStat {
        std::uint64_t bytes = 0;
        std::uint64_t files = 0;
    };

    // One Smart Scan place.
    struct SmartDefinition {
        enum class Mode {
            children,   // every visible top-level entry, with its size
            installers, // only installer files directly inside the folder
        };
        std::string key;
        std::string label;
        std::string detail;
        std::string root;
        bool isSafe = false;
        Mode mode = Mode::children;

        friend bool operator==(const SmartDefinition&, const SmartDefinition&) = default;
    };

    DirectoryTalliskService() = default;
    DirectoryTalliskService(const DirectoryTalliskService&) = delete;
    DirectoryTalliskService& operator=(const DirectoryTalliskService&) = delete;
    virtual ~DirectoryTalliskService() = default;

    // The junk (caches and logs), Trash and Downloads folders sized in parallel, sorted by label. A
    // stop ends the walks early: the three categories then hold what was counted so far.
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
    // The visible top-level entries of the folder with a size above 0, in listing order. After a stop
    // the remaining entries are skipped.
    [[nodiscard]] static std::vector<SmartScanItem> enumerateChildren(const std::string& root,
                                                                      std::stop_token stop);
    // The non-empty installer files (disk images and packages) directly inside the folder.
    [[nodiscard]] static std::vector<SmartScanItem> enumerateInstallers(const std::string& root);
    // From the lower-cased extension of the path's last component; folders alike (".app" is `apps`).
    [[nodiscard]] static FileCategory category(std::string_view path);

private:
    std::mutex executor_;
};

} // namespace sorvane
