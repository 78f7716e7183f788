#pragma once
// Turns each progress record of a running scan into an estimate. Holds no state: the caller passes the
// previous estimate back in.

#include <sorvane/core/ScanProgressEstimate.h>

#include <cstdint>
#include <optional>

namespace sorvane {

struct ScanProgressEstimator {
    // Rates over the interval since `previous` alone (0 without one), no smoothing; the time left
    // only when a target above the bytes counted is given and bytes are still arriving.
    [[nodiscard]] ScanProgressEstimate estimate(const ScanProgress& progress,
                                                const std::optional<ScanProgressEstimate>& previous,
                                                Date startedAt, Date now,
                                                std::optional<std::uint64_t> targetBytes) const;
};

} // namespace sorvane
