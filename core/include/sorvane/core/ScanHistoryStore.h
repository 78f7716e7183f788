#pragma once
// The saved scans on disk: an index of the most recently saved ("recents.json", newest first, at most
// 20 entries) and one snapshot file per saved scan in the folder "snapshots". All file work is
// synchronous on the caller's thread and nothing is cached; every file is replaced atomically, so a
// reader never sees half of one. A damaged file is reported, never repaired or replaced by a read.
// Saves and deletes change the index one at a time, across threads and processes: each holds a mutex
// and an advisory lock on "recents.json.lock" for its read-modify-write of the index.

#include <sorvane/core/RecentScan.h>
#include <sorvane/core/ScanResult.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

class ScanHistoryStore {
public:
    static constexpr std::size_t maxRecentScans = 20;
    // Reading bounds: a snapshot of the largest tree the scanner prints is a few hundred MB; the index
    // holds 20 short entries.
    static constexpr std::uint64_t maxSnapshotBytes = std::uint64_t{1} << 30U;
    static constexpr std::uint64_t maxIndexBytes = std::uint64_t{16} << 20U;
    // How old a snapshot no index entry names, or a temporary file of a killed write, must be before a
    // save removes it. A save of another process writes its snapshot before its index entry, and a
    // write in progress keeps touching its temporary file, so neither is ever that old.
    static constexpr std::chrono::seconds strayFileAge{5 * 60};

    // The user's application-support folder with "Sorvane/ScanHistory" appended. Creates nothing.
    [[nodiscard]] static std::filesystem::path defaultBaseURL();

    // Touches no file: folders are made by the first save or delete.
    explicit ScanHistoryStore(std::filesystem::path baseURL);
    ScanHistoryStore(const ScanHistoryStore&) = delete;
    ScanHistoryStore& operator=(const ScanHistoryStore&) = delete;

    [[nodiscard]] const std::filesystem::path& baseURL() const noexcept { return baseURL_; }
    [[nodiscard]] const std::filesystem::path& indexURL() const noexcept { return indexURL_; }
    [[nodiscard]] const std::filesystem::path& snapshotsURL() const noexcept { return snapshotsURL_; }
    [[nodiscard]] const std::filesystem::path& lockURL() const noexcept { return lockURL_; }

    // The index, newest first; empty when there is no index file. Throws sorvane::Error when the file
    // cannot be read or decoded.
    [[nodiscard]] std::vector<RecentScan> loadRecentScans() const;

    // Writes the result's snapshot, then puts its entry first in the index, dropping older entries of
    // the same identifier and, past 20 entries, the oldest ones; their snapshots are deleted once the
    // new index is in place. A failure after the snapshot was written leaves the index as it was.
    // Each save also removes stray files older than `strayFileAge`: snapshots no index entry names and
    // temporary files of killed writes.
    void save(const ScanResult& result);

    // The saved result of the identifier; absent when it has no snapshot file.
    [[nodiscard]] std::optional<ScanResult> loadResult(std::string_view id) const;

    // The newest saved result of the same folder (paths compared normalised) other than the excluded
    // scan; absent when there is none or when that newest entry's snapshot is missing.
    [[nodiscard]] std::optional<ScanResult>
    loadMostRecentResult(std::string_view targetPath, std::optional<std::string_view> excludingScanId) const;

    // Removes the identifier's entries from the index (rewriting it even when none matched) and its
    // snapshot file; a snapshot that cannot be deleted is no failure.
    void deleteScan(std::string_view id);

private:
    void ensureDirectories() const;
    [[nodiscard]] std::filesystem::path snapshotURL(std::string_view id) const;
    [[nodiscard]] std::vector<RecentScan> readIndex() const;
    void writeIndex(const std::vector<RecentScan>& scans) const;
    void removeStrayFiles(const std::vector<RecentScan>& scans) const;

    std::filesystem::path baseURL_;
    std::filesystem::path indexURL_;
    std::filesystem::path snapshotsURL_;
    std::filesystem::path lockURL_;
    std::mutex
        indexChange_; // held with the file lock; the file lock alone would hold a descriptor per waiter
};

} // namespace sorvane
