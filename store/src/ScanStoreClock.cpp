// The elapsed-time clock of a scan or background load, and the progress estimate beside it.

#include <cmath>
#include <sorvane/store/ScanStore.h>

namespace sorvane {

// Derives elapsed time from a stored start instant instead of counting ticks, so a late or missed
// refresh loses nothing. Beginning sets the start to now, while resuming places it in the past;
// both then queue a first refresh and start the timer. Stopping takes a last reading and clears
// the start, and without a start neither the elapsed time nor the progress estimate is updated.
std::uint64_t ScanStore::elapsedMilliseconds(Date startedAt, Date now) {
    const double seconds = std::chrono::duration<double>(now - startedAt).count();
    const double ms = seconds * 1000.0;
    // The system clock can be set back during a run, and converting a negative double to unsigned
    // is undefined, so such spans give 0. 1.2346 s gives 1235.
    return ms > 0 ? static_cast<std::uint64_t>(std::round(ms)) : 0;
}

void ScanStore::refreshElapsedDuration() {
    if (scanStartedAt_) {
        setElapsedDurationMs(elapsedMilliseconds(*scanStartedAt_, std::chrono::system_clock::now()));
    }
}

void ScanStore::beginElapsedClock() {
    if (elapsedClockTask_) {
        elapsedClockTask_->cancel();
    }
    setScanStartedAt(std::chrono::system_clock::now());
    setElapsedDurationMs(0);
    scheduleElapsedClockUpdates();
}

void ScanStore::resumeElapsedClock(std::uint64_t fromMs) {
    if (elapsedClockTask_) {
        elapsedClockTask_->cancel();
    }
    setElapsedDurationMs(fromMs);
    const auto elapsed = std::chrono::duration_cast<Date::duration>(
        std::chrono::duration<double>(static_cast<double>(fromMs) / 1000.0));
    // With fromMs at 90000 the start lies 90 s before now, so the next refresh continues from
    // 90000.
    setScanStartedAt(std::chrono::system_clock::now() - elapsed);
    scheduleElapsedClockUpdates();
}

void ScanStore::scheduleElapsedClockUpdates() {
    const TaskHandle task = TaskHandle::make();
    setElapsedClockTask(task);
    // The loop's first pass runs as soon as the event loop turns, later ones once a second.
    QMetaObject::invokeMethod(
        this,
        [this, task] {
            // A call queued before a stop or restart is still delivered; its own handle, cancelled
            // by then, turns it into a no-op.
            if (!task.isCancelled()) {
                refreshElapsedDuration();
            }
        },
        Qt::QueuedConnection);
    elapsedClockTimer_.start();
}

void ScanStore::stopElapsedClock() {
    // Must precede clearing the start, or the final duration would stay at the last refresh.
    refreshElapsedDuration();
    if (elapsedClockTask_) {
        elapsedClockTask_->cancel();
    }
    elapsedClockTimer_.stop();
    setElapsedClockTask(std::nullopt);
    setScanStartedAt(std::nullopt);
}

void ScanStore::updateProgressEstimate(const ScanProgress& progress,
                                       std::optional<std::uint64_t> targetBytes) {
    if (!scanStartedAt_) {
        return;
    }
    // The previous estimate is passed back in with the new progress.
    setProgressEstimate(progressEstimator_.estimate(progress, progressEstimate_, *scanStartedAt_,
                                                    std::chrono::system_clock::now(), targetBytes));
}

std::optional<std::uint64_t> ScanStore::progressTargetBytes(const std::string& path) const {
    for (const auto& volume : mountedVolumes_) {
        // Only a path spelled exactly like a volume's gets a target; a folder inside a volume
        // yields none.
        if (volume.path == path) {
            return volume.usedCapacity();
        }
    }
    return std::nullopt;
}

} // namespace sorvane
