#pragma once
// Which chart the Analyzer's "Largest items" panel shows. The raw values are also the picker's titles.

#include <sorvane/core/RawValueEnum.h>

#include <array>
#include <string_view>
#include <utility>

namespace sorvane {

enum class AnalyzerMode { map, rings, list };

template <> struct RawValues<AnalyzerMode> {
    static constexpr std::array<std::pair<AnalyzerMode, std::string_view>, 3> table{{
        {AnalyzerMode::map, "Map"},
        {AnalyzerMode::rings, "Rings"},
        {AnalyzerMode::list, "List"},
    }};
};

} // namespace sorvane
