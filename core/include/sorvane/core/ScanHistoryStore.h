#pragma once
// The saved scans on disk: an index of the most recently saved ("recents.json", newest first, at most
// 20 entries) and one snapshot file per saved scan in the folder "snapshots". All file work is
// synchronous on the caller's thread and nothing is cached; every file is replaced atomically, so a
// reader never sees half of one. A damaged file is reported, never repaired or replaced by a read.

#include <sorvane/core/RecentScan.h>
#include <sorvane/core/ScanResult.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

class ScanHistoryStore {
public:
    static constexpr std::size_t maxRecentScans = 20;

    // The user's application-support folder with "Sorvane/ScanHistory" appended. Creates nothing.
    [[nodiscard]] static std::filesystem::path defaultBaseURL();

    // Touches no file: folders are made by the first save or delete.
    explicit ScanHistoryStore(std::filesystem::path baseURL);
    ScanHistoryStore(const ScanHistoryStore&) = delete;
    ScanHistoryStore& operator=(const ScanHistoryStore&) = delete;

    [[nodiscard]] const std::filesystem::path& baseURL() const noexcept { return baseURL_; }
    [[nodiscard]] const std::filesystem::path& indexURL() const noexcept { return indexURL_; }
    [[nodiscard]] const std::filesystem::path& snapshotsURL() const noexcept { return snapshotsURL_; }

    // The index, newest first; empty when there is no index file. Throws sorvane::Error when the file
    // cannot be read or decoded.
    [[nodiscard]] std::vector<RecentScan> loadRecentScans() const;

    // Writes the result's snapshot, then puts its entry first in the index, dropping older entries of
    // the same identifier and, past 20 entries, the oldest ones with their snapshots. A failure after
    // the snapshot was written leaves the index as it was.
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

    std::filesystem::path baseURL_;
    std::filesystem::path indexURL_;
    std::filesystem::path snapshotsURL_;
};

} // namespace sorvane
