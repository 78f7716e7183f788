#pragma once
// One named item of the Analyzer screen: a group of the scan's largest files that belong together
// (the Docker disk, Android emulator data, simulator Siri assets), a single large file, or the
// "Everything else" of the bytes no listed file accounts for.

#include <sorvane/core/FileEntry.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sorvane {

struct AnalyzerItem {
    // The declared order is used: the kinds before `developer` are data that is cleaned up inside its
    // own application.
    enum class Kind {
        docker,    // the Docker Desktop virtual disk
        android,   // Android emulator and SDK data
        developer, // simulator assets, editor snapshots, tool histories, updater caches, model files
        file,      // any other single large file
        remainder, // "Everything else"
    };

    std::string id; // "docker", "android", "simulator-assets", "remainder", or the single file's path
    std::string title;
    std::string detail;
    std::vector<FileEntry> files; // largest first; empty for the remainder
    std::uint64_t size = 0;       // after capping to the total; never 0 in a result of `items`
    Kind kind = Kind::file;

    // The items of the 12 largest distinct non-empty files, capped so that their sizes plus the
    // remainder's add up to exactly `total`; largest first, equal sizes by id. Pure and cheap enough to
    // run on every drawing.
    [[nodiscard]] static std::vector<AnalyzerItem> items(const std::vector<FileEntry>& files,
                                                         std::uint64_t total);

    friend bool operator==(const AnalyzerItem&, const AnalyzerItem&) = default;
};

} // namespace sorvane
