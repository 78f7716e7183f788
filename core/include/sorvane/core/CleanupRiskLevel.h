#pragma once
// How careful the user must be before removing what a cleanup rule collects.

#include <sorvane/core/RawValueEnum.h>

namespace sorvane {

enum class CleanupRiskLevel { low, medium, high };

template <> struct RawValues<CleanupRiskLevel> {
    static constexpr std::array<std::pair<CleanupRiskLevel, std::string_view>, 3> table{{
        {CleanupRiskLevel::low, "low"},
        {CleanupRiskLevel::medium, "medium"},
        {CleanupRiskLevel::high, "high"},
    }};
};

} // namespace sorvane
