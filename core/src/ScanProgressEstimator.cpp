#include <sorvane/core/ScanProgressEstimator.h>

#include <cmath>

namespace sorvane {
namespace {

// Seconds from `from` to `to`, 0 when negative or not a number. Each instant is converted on its own,
// so even the distant past never overflows the subtraction.
double secondsBetween(Date from, Date to) {
    using Seconds = std::chrono::duration<double>;
    const double seconds = std::chrono::duration_cast<Seconds>(to.time_since_epoch()).count() -
                           std::chrono::duration_cast<Seconds>(from.time_since_epoch()).count();
    return std::isnan(seconds) || seconds < 0 ? 0 : seconds;
}

double rate(std::uint64_t count, std::uint64_t previousCount, double interval) {
    if (interval <= 0 || count < previousCount) {
        return 0;
    }
    return static_cast<double>(count - previousCount) / interval;
}

} // namespace

ScanProgressEstimate ScanProgressEstimator::estimate(const ScanProgress& progress,
                                                     const std::optional<ScanProgressEstimate>& previous,
                                                     Date startedAt, Date now,
                                                     std::optional<std::uint64_t> targetBytes) const {
    ScanProgressEstimate estimate;
    estimate.elapsedSeconds = secondsBetween(startedAt, now);
    if (previous) {
        const double interval = secondsBetween(previous->sampledAt, now);
        estimate.filesPerSecond = rate(progress.files, previous->progress.files, interval);
        estimate.bytesPerSecond = rate(progress.bytes, previous->progress.bytes, interval);
    }
    if (targetBytes && progress.bytes < *targetBytes && estimate.bytesPerSecond > 0) {
        estimate.estimatedRemainingSeconds =
            static_cast<double>(*targetBytes - progress.bytes) / estimate.bytesPerSecond;
    }
    estimate.progress = progress;
    estimate.sampledAt = now;
    return estimate;
}

} // namespace sorvane
