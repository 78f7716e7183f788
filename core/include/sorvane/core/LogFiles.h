#pragma once
// What counts as a log on Linux, where logs lie among the other files of the XDG state and cache
// folders rather than in a folder of their own: files named *.log, *.log.N (rotated) or *.log.gz
// (rotated and compressed), and folders named "log" or "logs". Names are compared without regard to
// ASCII case.

#include <string>
#include <string_view>
#include <vector>

namespace sorvane::logfiles {

[[nodiscard]] bool isLogFileName(std::string_view name);
[[nodiscard]] bool isLogFolderName(std::string_view name);

// Some databases name their own journal *.log: removing it loses the data written since the last
// compaction. Told from a log by the other entries of its folder, so each entry of the folder is
// noted first:
// - LevelDB and RocksDB: any .log beside "CURRENT" and a "MANIFEST-…" file;
// - Kafka: a numbered segment "00000000000000000000.log" beside the same-named ".index".
// When some entries of the folder are not known (a scan gathered the small ones), a numbered .log is
// taken for a journal: the small CURRENT and MANIFEST files are the first to be gathered.
class DatabaseJournals {
public:
    void noteEntry(std::string_view name);
    void noteUnknownEntries() noexcept { entriesUnknown_ = true; }
    [[nodiscard]] bool isJournal(std::string_view logName) const;

private:
    bool hasCurrent_ = false;
    bool hasManifest_ = false;
    bool entriesUnknown_ = false;
    std::vector<std::string> indexStems_;
};

} // namespace sorvane::logfiles
