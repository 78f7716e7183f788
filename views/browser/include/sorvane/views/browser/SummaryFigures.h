#pragma once
// The figures of the results browser's summary bar, as texts.

#include <sorvane/core/FilteredScanResult.h>
#include <sorvane/core/ScanResult.h>
#include <sorvane/store/ScanStore.h>

#include <optional>
#include <string>
#include <vector>

namespace sorvane {

struct SummaryFigure {
    std::string title;
    std::string value;

    friend bool operator==(const SummaryFigure&, const SummaryFigure&) = default;
};

// What the figures read besides the two results.
struct SummaryContext {
    std::optional<ScanStore::ResultSource> source;
    bool backgroundLoadRunning = false;
};

namespace SummaryFigures {

// "42s", "1m 5s", "2h 7m": the seconds rounded half away from zero, below zero taken as zero.
[[nodiscard]] std::string durationString(double seconds);

// The figures in the order the bar shows them, only those that apply.
[[nodiscard]] std::vector<SummaryFigure> figures(const ScanResult& result, const FilteredScanResult& filtered,
                                                 const SummaryContext& context);

} // namespace SummaryFigures
} // namespace sorvane
