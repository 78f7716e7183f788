#pragma once
// The five ways the results browser shows its focus, in the mode picker's order.

#include <sorvane/core/RawValueEnum.h>

namespace sorvane {

enum class ResultsMode { treemap, sunburst, largest, tree, cleanup };

template <> struct RawValues<ResultsMode> {
    static constexpr std::array<std::pair<ResultsMode, std::string_view>, 5> table{{
        {ResultsMode::treemap, "treemap"},
        {ResultsMode::sunburst, "sunburst"},
        {ResultsMode::largest, "largest"},
        {ResultsMode::tree, "tree"},
        {ResultsMode::cleanup, "cleanup"},
    }};
};

// The mode's label in the picker.
[[nodiscard]] constexpr std::string_view title(ResultsMode mode) {
    switch (mode) {
    case ResultsMode::treemap:
        return "Treemap";
    case ResultsMode::sunburst:
        return "Sunburst";
    case ResultsMode::largest:
        return "Files";
    case ResultsMode::tree:
        return "Tree";
    case ResultsMode::cleanup:
        return "Cleanup";
    }
    return {};
}

} // namespace sorvane
