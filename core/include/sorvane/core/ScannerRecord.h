#pragma once
// One line of the scanner helper's output: progress counters, a partial result or the final result.

#include <sorvane/core/RawValueEnum.h>
#include <sorvane/core/ScanProgress.h>
#include <sorvane/core/ScanResult.h>

#include <optional>

namespace sorvane {

struct ScannerRecord {
    enum class RecordKind { progress, snapshot, result };

    RecordKind type = RecordKind::progress;
    std::optional<ScanProgress> progress;
    std::optional<ScanResult> result;

    friend bool operator==(const ScannerRecord&, const ScannerRecord&) = default;
};

template <> struct RawValues<ScannerRecord::RecordKind> {
    static constexpr std::array<std::pair<ScannerRecord::RecordKind, std::string_view>, 3> table{{
        {ScannerRecord::RecordKind::progress, "progress"},
        {ScannerRecord::RecordKind::snapshot, "snapshot"},
        {ScannerRecord::RecordKind::result, "result"},
    }};
};

} // namespace sorvane
