#pragma once
// The hidden-item condition of a scan filter. An item is hidden when any component of its path starts
// with a dot.

#include <sorvane/core/RawValueEnum.h>

namespace sorvane {

enum class HiddenFileFilter { all, visibleOnly, hiddenOnly };

template <> struct RawValues<HiddenFileFilter> {
    static constexpr std::array<std::pair<HiddenFileFilter, std::string_view>, 3> table{{
        {HiddenFileFilter::all, "all"},
        {HiddenFileFilter::visibleOnly, "visibleOnly"},
        {HiddenFileFilter::hiddenOnly, "hiddenOnly"},
    }};
};

// The choice's label in the filter bar.
[[nodiscard]] constexpr std::string_view title(HiddenFileFilter filter) {
    switch (filter) {
    case HiddenFileFilter::all:
        return "All";
    case HiddenFileFilter::visibleOnly:
        return "Visible";
    case HiddenFileFilter::hiddenOnly:
        return "Hidden";
    }
    return {};
}

} // namespace sorvane
