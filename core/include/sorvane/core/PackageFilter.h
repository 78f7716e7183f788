#pragma once
// The package condition of a scan filter, judged by the item's path extension alone (see
// PackageExtensions.h), whatever its kind.

#include <sorvane/core/RawValueEnum.h>

namespace sorvane {

enum class PackageFilter { all, packagesOnly, excludePackages };

template <> struct RawValues<PackageFilter> {
    static constexpr std::array<std::pair<PackageFilter, std::string_view>, 3> table{{
        {PackageFilter::all, "all"},
        {PackageFilter::packagesOnly, "packagesOnly"},
        {PackageFilter::excludePackages, "excludePackages"},
    }};
};

// The choice's label in the filter bar.
[[nodiscard]] constexpr std::string_view title(PackageFilter filter) {
    switch (filter) {
    case PackageFilter::all:
        return "All";
    case PackageFilter::packagesOnly:
        return "Packages";
    case PackageFilter::excludePackages:
        return "No Packages";
    }
    return {};
}

} // namespace sorvane
