#pragma once
// How strongly preflight advice is shown.

#include <sorvane/core/RawValueEnum.h>

namespace sorvane {

enum class ScanPreflightSeverity { info, warning };

template <> struct RawValues<ScanPreflightSeverity> {
    static constexpr std::array<std::pair<ScanPreflightSeverity, std::string_view>, 2> table{{
        {ScanPreflightSeverity::info, "info"},
        {ScanPreflightSeverity::warning, "warning"},
    }};
};

} // namespace sorvane
