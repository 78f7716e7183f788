#pragma once
// The modification-date condition of a scan filter: a rolling look-back window ending now (Today is
// the last 24 hours, not since midnight).

#include <sorvane/core/RawValueEnum.h>

#include <chrono>

namespace sorvane {

enum class ModifiedDateFilter { all, today, last7Days, last30Days };

template <> struct RawValues<ModifiedDateFilter> {
    static constexpr std::array<std::pair<ModifiedDateFilter, std::string_view>, 4> table{{
        {ModifiedDateFilter::all, "all"},
        {ModifiedDateFilter::today, "today"},
        {ModifiedDateFilter::last7Days, "last7Days"},
        {ModifiedDateFilter::last30Days, "last30Days"},
    }};
};

// The choice's label in the filter bar.
[[nodiscard]] constexpr std::string_view title(ModifiedDateFilter filter) {
    switch (filter) {
    case ModifiedDateFilter::all:
        return "Any Time";
    case ModifiedDateFilter::today:
        return "Today";
    case ModifiedDateFilter::last7Days:
        return "7 Days";
    case ModifiedDateFilter::last30Days:
        return "30 Days";
    }
    return {};
}

// The look-back window; zero for `all`, which sets no condition.
[[nodiscard]] constexpr std::chrono::seconds lookBackWindow(ModifiedDateFilter filter) {
    switch (filter) {
    case ModifiedDateFilter::all:
        return std::chrono::seconds{0};
    case ModifiedDateFilter::today:
        return std::chrono::seconds{86400};
    case ModifiedDateFilter::last7Days:
        return std::chrono::seconds{604800};
    case ModifiedDateFilter::last30Days:
        return std::chrono::seconds{2592000};
    }
    return std::chrono::seconds{0};
}

} // namespace sorvane
