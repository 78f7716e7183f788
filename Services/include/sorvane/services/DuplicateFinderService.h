#pragma once
// Finds files whose contents are byte-for-byte identical under one or more folders: files of equal
// size, then of equal quick hash (SHA-1 of head and tail), then of equal full hash (SHA-256).

#include <sorvane/core/Date.h>
#include <sorvane/core/FileCategory.h>
#include <sorvane/services/DuplicateScanProgress.h>
#include <sorvane/services/DuplicateScanResult.h>
#include <sorvane/core/FileIdentity.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

class DuplicateFinderService {
public:
    // May be called from any thread, never concurrently with itself; must not block.
    using ProgressCallback = std::function<void(const DuplicateScanProgress&)>;

    // One file collected by the walk.
    struct Candidate {
        std::string path;
        std::uint64_t size = 0;
        Date modifiedAt = distantPast;
        Date createdAt = distantPast;
        // Two paths with the same device and inode are one file (a hard link), never two copies.
        FileIdentity identity;
        std::uint32_t linkCount = 1;

        // The last path component; a view into `path`.
        [[nodiscard]] std::string_view name() const noexcept {
            return std::string_view{path}.substr(path.rfind('/') + 1);
        }
    };

    // A deque: a long list of candidates grows without moving the ones it holds.
    using Candidates = std::deque<Candidate>;

    DuplicateFinderService() = default;
    DuplicateFinderService(const DuplicateFinderService&) = delete;
    DuplicateFinderService& operator=(const DuplicateFinderService&) = delete;
    virtual ~DuplicateFinderService() = default;

    // Blocks until the scan is done. Unreadable files and folders are skipped; the only failure is
    // CancellationError, at the walk's entries, after the walk and before each hash. The walks of
    // several calls may overlap; their hashing stages run one call at a time.
    [[nodiscard]] virtual DuplicateScanResult scan(const std::vector<std::string>& roots,
                                                   const ProgressCallback& progress, std::stop_token stop);

    // The building blocks of a scan; none keeps state.

    // Standardised, without duplicates and without folders that lie inside another root, shortest first.
    [[nodiscard]] static std::vector<std::string> topLevelRoots(const std::vector<std::string>& roots);
    // Regular, non-empty, allocated files below the roots in walk order, paths longer than PATH_MAX
    // included; packages are not entered and symbolic links neither followed nor collected. Throws
    // CancellationError.
    [[nodiscard]] static Candidates collectCandidates(const std::vector<std::string>& roots,
                                                      const ProgressCallback& progress, std::stop_token stop);
    // SHA-1 of the first 65,536 bytes and, for larger files, of the last 65,536 bytes as well, in 40
    // hexadecimal digits; none when the file cannot be read. `size` is the walk's value.
    [[nodiscard]] static std::optional<std::string> quickHash(const std::string& path, std::uint64_t size);
    // SHA-256 of the whole content in 64 hexadecimal digits; none when the file cannot be read, when
    // its content is no longer `size` bytes long, or when a stop is requested.
    [[nodiscard]] static std::optional<std::string> sha256(const std::string& path, std::uint64_t size,
                                                           std::stop_token stop);
    // The copy to keep: fewest path components, then earliest creation, then shortest name, then
    // smallest path; the earlier candidate on a complete tie. 0 for an empty list.
    [[nodiscard]] static std::size_t keeperIndex(const std::vector<Candidate>& candidates);
    // From the lower-cased extension of the path's last component.
    [[nodiscard]] static FileCategory category(std::string_view path);

private:
    std::mutex hashingStage_;
};

} // namespace sorvane
