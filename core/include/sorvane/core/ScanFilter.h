#pragma once
// The value behind the search and filter bar: free text, one extension, size bounds, an owner and
// three choices. The neutral filter (the default value) lets everything through.

#include <sorvane/core/Date.h>
#include <sorvane/core/FileEntry.h>
#include <sorvane/core/HiddenFileFilter.h>
#include <sorvane/core/ModifiedDateFilter.h>
#include <sorvane/core/PackageFilter.h>
#include <sorvane/core/TreeNode.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace sorvane {

struct ScanFilter {
    std::string query;          // looked for in the item's name and path, letter case ignored
    std::string extensionQuery; // one extension, with or without leading dots
    std::optional<std::uint64_t> minimumSizeBytes; // inclusive, on the logical size
    std::optional<std::uint64_t> maximumSizeBytes; // inclusive, on the logical size
    std::optional<std::uint32_t> ownerUID;
    HiddenFileFilter hidden = HiddenFileFilter::all;
    PackageFilter packages = PackageFilter::all;
    ModifiedDateFilter modified = ModifiedDateFilter::all;

    // The neutral filter.
    ScanFilter() = default;
    // Every field in declared order.
    explicit ScanFilter(std::string query, std::string extensionQuery = {},
                        std::optional<std::uint64_t> minimumSizeBytes = std::nullopt,
                        std::optional<std::uint64_t> maximumSizeBytes = std::nullopt,
                        std::optional<std::uint32_t> ownerUID = std::nullopt,
                        HiddenFileFilter hidden = HiddenFileFilter::all,
                        PackageFilter packages = PackageFilter::all,
                        ModifiedDateFilter modified = ModifiedDateFilter::all)
        : query(std::move(query))
        , extensionQuery(std::move(extensionQuery))
        , minimumSizeBytes(minimumSizeBytes)
        , maximumSizeBytes(maximumSizeBytes)
        , ownerUID(ownerUID)
        , hidden(hidden)
        , packages(packages)
        , modified(modified) {}

    // Whether any condition the predicates test differs from the neutral filter. A query of only
    // blanks is not active; an extension query of only dots is, though it tests nothing.
    [[nodiscard]] bool isActive() const;

    // Whether the item passes every condition. Callers filtering many items build one
    // ScanFilterMatcher instead, so that all of them are judged against the same `now`.
    [[nodiscard]] bool matches(const TreeNode& node, Date now) const;
    [[nodiscard]] bool matches(const FileEntry& entry, Date now) const;

    friend bool operator==(const ScanFilter&, const ScanFilter&) = default;
};

} // namespace sorvane

template <> struct std::hash<sorvane::ScanFilter> {
    std::size_t operator()(const sorvane::ScanFilter& filter) const;
};
