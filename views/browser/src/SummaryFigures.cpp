#include <sorvane/core/Format.h>
#include <sorvane/views/browser/SummaryFigures.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace sorvane::SummaryFigures {
namespace {

// Rounded half away from zero; NaN and values below zero give 0, values too large the largest count.
std::uint64_t wholeNonNegative(double value) {
    if (!(value > 0)) {
        return 0;
    }
    const double rounded = std::round(value);
    if (rounded >= 18446744073709551616.0) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return static_cast<std::uint64_t>(rounded);
}

std::string sourceText(ScanStore::ResultSource source) {
    switch (source) {
    case ScanStore::ResultSource::progressiveScan:
        return "Progressive \u00B7 6 levels";
    case ScanStore::ResultSource::hddOptimizedScan:
        return "HDD Optimized";
    case ScanStore::ResultSource::recentSnapshot:
        return "Fast Snapshot";
    }
    return {};
}

} // namespace

std::string durationString(double seconds) {
    const std::uint64_t s = wholeNonNegative(seconds);
    if (s < 60) {
        return std::to_string(s) + "s";
    }
    if (s < 3600) {
        return std::to_string(s / 60) + "m " + std::to_string(s % 60) + "s";
    }
    return std::to_string(s / 3600) + "h " + std::to_string((s / 60) % 60) + "m";
}

std::vector<SummaryFigure> figures(const ScanResult& result, const FilteredScanResult& filtered,
                                   const SummaryContext& context) {
    const bool complete = result.root.isComplete;
    std::string sizeTitle = filtered.isFiltered ? "Filtered" : (complete ? "Total" : "Loaded");
    std::vector<SummaryFigure> shown{
        {std::move(sizeTitle), formatByteCount(filtered.totalSize)},
        {"Files", std::to_string(filtered.totalFiles)},
        {"Folders", std::to_string(filtered.totalDirs)},
        {"Duration", durationString(static_cast<double>(result.durationMs) / 1000.0)},
        {"Coverage", complete ? "Complete" : "Partial"},
    };
    if (!complete && context.backgroundLoadRunning) {
        shown.push_back({"Background", "Full parallel scan"});
    }
    if (context.source) {
        shown.push_back({"Mode", sourceText(*context.source)});
    }
    if (result.timings) {
        shown.push_back({"Walk", std::to_string(wholeNonNegative(result.timings->walkDurationMs)) + " ms"});
    }
    return shown;
}

} // namespace sorvane::SummaryFigures
