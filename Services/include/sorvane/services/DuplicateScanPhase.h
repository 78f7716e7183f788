#pragma once
// The stage a duplicate scan is in, as its progress reports it.

#include <sorvane/core/RawValueEnum.h>

namespace sorvane {

enum class DuplicateScanPhase {
    walking, // the folders are walked and candidate files collected
    hashing, // candidate files are hashed in full
};

template <> struct RawValues<DuplicateScanPhase> {
    static constexpr std::array<std::pair<DuplicateScanPhase, std::string_view>, 2> table{{
        {DuplicateScanPhase::walking, "walking"},
        {DuplicateScanPhase::hashing, "hashing"},
    }};
};

} // namespace sorvane
