#pragma once
// The conditions of one ScanFilter prepared once for a filtering pass: the query trimmed and
// lower-cased, the extension query stripped, the date cutoff fixed at the pass's `now`.

#include <cstdint>
#include <optional>
#include <sorvane/core/Date.h>
#include <sorvane/core/FileEntry.h>
#include <sorvane/core/ScanFilter.h>
#include <sorvane/core/TreeNode.h>
#include <string>
#include <string_view>

namespace sorvane {

class ScanFilterMatcher {
public:
    ScanFilterMatcher(const ScanFilter& filter, Date now);

    // Every condition, the owner included.
    [[nodiscard]] bool matches(const TreeNode& node) const;
    [[nodiscard]] bool matches(const FileEntry& entry) const;

private:
    [[nodiscard]] bool matchesOwner(std::uint32_t uid) const;
    // Every condition but the owner.
    [[nodiscard]] bool matchesCommon(std::string_view name, std::string_view path, std::uint64_t size,
                                     std::uint64_t mtimeMs) const;

    std::string query_;     // trimmed and lower-cased; empty sets no condition
    std::string extension_; // trimmed, without leading and trailing dots, lower-cased; empty sets none
    std::optional<std::uint64_t> minimumSize_;
    std::optional<std::uint64_t> maximumSize_;
    std::optional<std::uint32_t> ownerUID_;
    HiddenFileFilter hidden_;
    PackageFilter packages_;
    std::optional<std::uint64_t> modifiedCutoffMs_; // the oldest modification time that passes
};

} // namespace sorvane
