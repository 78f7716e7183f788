#pragma once
// How a delete risk weighs: a blocking finding stops the whole deletion queue from moving to the Trash,
// a warning is shown beside its item.

#include <sorvane/core/RawValueEnum.h>

namespace sorvane {

enum class DeleteRiskSeverity { info, warning, blocking };

template <> struct RawValues<DeleteRiskSeverity> {
    static constexpr std::array<std::pair<DeleteRiskSeverity, std::string_view>, 3> table{{
        {DeleteRiskSeverity::info, "info"},
        {DeleteRiskSeverity::warning, "warning"},
        {DeleteRiskSeverity::blocking, "blocking"},
    }};
};

} // namespace sorvane
