#pragma once
// Rates, elapsed and remaining time of a running scan, derived from two successive progress samples.

#include <sorvane/core/Date.h>
#include <sorvane/core/ScanProgress.h>

#include <cstddef>
#include <optional>

namespace sorvane {

struct ScanProgressEstimate {
    ScanProgress progress;     // the record the estimate was made from
    double filesPerSecond = 0; // over the interval since the previous estimate
    double bytesPerSecond = 0;
    double elapsedSeconds = 0;                       // since the scan started
    std::optional<double> estimatedRemainingSeconds; // absent when it cannot be estimated
    std::optional<double> percentComplete;           // always absent as the estimator makes it
    Date sampledAt{};

    friend bool operator==(const ScanProgressEstimate&, const ScanProgressEstimate&) = default;
};

} // namespace sorvane

template <> struct std::hash<sorvane::ScanProgressEstimate> {
    std::size_t operator()(const sorvane::ScanProgressEstimate& estimate) const;
};
