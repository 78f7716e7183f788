#pragma once
// The conditions of one ScanFilter prepared once for a filtering pass: the query trimmed and
// lower-cased, the extension query stripped, the date cutoff fixed at the pass's `now`. It reuses its
// own buffers from one item to the next, so one matcher serves one thread at a time.

#include <sorvane/core/Date.h>
#include <sorvane/core/FileEntry.h>
#include <sorvane/core/ScanFilter.h>
#include <sorvane/core/TreeNode.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sorvane {

class ScanFilterMatcher {
public:
    ScanFilterMatcher(const ScanFilter& filter, Date now);
    // The query's searcher points into the matcher itself.
    ScanFilterMatcher(const ScanFilterMatcher&) = delete;
    ScanFilterMatcher& operator=(const ScanFilterMatcher&) = delete;

    // Every condition, the owner included.
    [[nodiscard]] bool matches(const TreeNode& node) const;
    [[nodiscard]] bool matches(const FileEntry& entry) const;

private:
    [[nodiscard]] bool matchesOwner(std::uint32_t uid) const;
    // Every condition but the owner.
    [[nodiscard]] bool matchesCommon(std::string_view name, std::string_view path, std::uint64_t size,
                                     std::uint64_t mtimeMs) const;

    std::string query_; // trimmed and lower-cased; empty sets no condition
    std::boyer_moore_horspool_searcher<std::string::const_iterator> querySearcher_; // skips through paths
    std::string extension_; // trimmed, without leading and trailing dots, lower-cased; empty sets none
    std::optional<std::uint64_t> minimumSize_;
    std::optional<std::uint64_t> maximumSize_;
    std::optional<std::uint32_t> ownerUID_;
    HiddenFileFilter hidden_;
    PackageFilter packages_;
    std::optional<std::uint64_t> modifiedCutoffMs_; // the oldest modification time that passes
    mutable std::string searched_;                  // name, line feed, path, lower-cased
};

} // namespace sorvane
