// Saved scans: opening one from the history, and the background continuation that completes a tree
// the scanner left partly unloaded.

#include "ScanStoreJobs.h"

#include <algorithm>
#include <limits>
#include <sorvane/core/Error.h>
#include <sorvane/core/Paths.h>
#include <sorvane/core/ProgressiveScan.h>
#include <sorvane/core/ScanTuningPolicy.h>

namespace sorvane {

// Shows a scan saved in the history and, if its tree is incomplete, scans the whole target again
// in the background. loadRecentScan puts the snapshot in the store and calls startBackgroundScan,
// whose job leads through completeBackgroundScan and a history save to finishBackgroundScan.
// directoryLoadTask_ identifies the current load: while it is set no second load starts, and
// progress from another job is ignored.
void ScanStore::loadRecentScan(const RecentScan& entry) {
    if (isScanning() || directoryLoadTask_) {
        return;
    }
    std::optional<ScanResult> loaded;
    try {
        loaded = history_->loadResult(entry.id);
    } catch (const std::exception& failure) {
        setState(State::failed(failure.what()));
        return;
    }
    if (!loaded) {
        // The history no longer has what the list offered, so the list is read again before the
        // failure is shown.
        reloadRecentScans();
        setState(State::failed("Saved scan snapshot was not found."));
        return;
    }
    ScanResult& saved = *loaded;
    setSelectedPath(saved.targetPath);
    stopElapsedClock();
    setElapsedDurationMs(saved.durationMs);

    // All values needed later are copied out here, before setResult takes the tree by move. A
    // saved duration of 2500 ms becomes 2.5 elapsed seconds in the estimate.
    const ScanProgress record = finalProgress(saved);
    ScanProgressEstimate estimate;
    estimate.progress = record;
    estimate.elapsedSeconds = static_cast<double>(saved.durationMs) / 1000.0;
    estimate.sampledAt = dateFromMilliseconds(saved.scannedAt);
    const TreeNode root = saved.root;

    setResult(std::move(saved));
    setResultSource(ResultSource::recentSnapshot);
    setSnapshotComparison(std::nullopt);
    setFocusedNode(root);
    setFilter(ScanFilter{});
    setProgress(record);
    setProgressEstimate(std::move(estimate));
    setIsPaused(false);
    setState(State::finished());
    // Comes last because it reads result_; it returns at once when the root is already complete.
    startBackgroundScan();
}

void ScanStore::loadRecentAndOpenAnalyzer(const RecentScan& entry) {
    loadRecentScan(entry);
    setSection(AppSection::analyzer);
}

// Both sides are compared in canonical form, and the first match in list order wins. The caller
// gets a copy, so a later change of recentScans_ does not affect it.
std::optional<RecentScan> ScanStore::recentScan(const std::string& forPath) const {
    const std::string wanted = canonicalPath(forPath);
    const auto found = std::find_if(recentScans_.begin(), recentScans_.end(), [&](const RecentScan& entry) {
        return canonicalPath(entry.targetPath) == wanted;
    });
    return found != recentScans_.end() ? std::optional{*found} : std::nullopt;
}

void ScanStore::loadDirectoryIfNeeded(const TreeNode& node) {
    if (isScanning() || node.kind != NodeKind::dir || !node.isResumable) {
        return;
    }
    modify(prioritizedDirectoryPaths_, &ScanStore::prioritizedDirectoryPathsChanged,
           [&](std::vector<std::string>& paths) {
               // Erasing first keeps each path in the list once: asking for b when the list is {a,
               // b} gives {b, a}.
               std::erase(paths, node.path);
               paths.insert(paths.begin(), node.path);
           });
    // While a load is running this does nothing, and the call has changed just the order of the
    // list.
    startBackgroundScan();
}

void ScanStore::startBackgroundScan() {
    if (directoryLoadTask_ || !result_ || result_->root.isComplete) {
        return;
    }
    // A clock that is already running is left alone. Otherwise it is resumed with the saved
    // duration, say 40000 ms, instead of being started afresh.
    if (!scanStartedAt_) {
        resumeElapsedClock(result_->durationMs);
    }
    const TaskHandle job = TaskHandle::make();
    setDirectoryLoadTask(job);

    // The worker may not read result_, so it gets its own copies. The id of the shown scan is
    // passed on rather than a new one.
    const std::string scanId = result_->scanId;
    const std::string targetPath = result_->targetPath;
    setLoadingDirectoryPaths({targetPath});
    const ScanOptions options = fullScanOptions(targetPath);

    // A target whose name is not UTF-8 is held in the scanner's escaped form: the scanner is given
    // the folder that text stands for.
    auto work = [this, scanner = scanner_, job, scanId, targetPath, options](std::stop_token stop) {
        return scanner->scan(
            scanId, paths::unescapedPath(targetPath), options,
            [this, job, targetPath](const ScanProgress& record) {
                post([job, targetPath, record](ScanStore& store) {
                    store.applyBackgroundProgress(job, record, targetPath);
                });
            },
            std::move(stop));
    };
    runJob<ScanResult>(job, std::move(work),
                       [job](ScanStore& store, std::optional<ScanResult> returned, std::exception_ptr error) {
                           if (returned) {
                               store.completeBackgroundScan(job, std::move(*returned));
                           } else {
                               store.failBackgroundScan(job, error);
                           }
                       });
}

void ScanStore::applyBackgroundProgress(const TaskHandle& job, const ScanProgress& record,
                                        const std::string& targetPath) {
    // Records of a load that was cancelled or replaced would show another run's counts.
    if (directoryLoadTask_ != job) {
        return;
    }
    setProgress(record);
    updateProgressEstimate(record, progressTargetBytes(targetPath));
}

void ScanStore::completeBackgroundScan(const TaskHandle& job, ScanResult returned) {
    // The stop can come after the scanner has returned but before this queued call runs. The tree
    // is then discarded, and what is on show stays.
    if (job.isCancelled()) {
        releaser_.release(std::move(returned));
        endBackgroundScan(job);
        return;
    }
    // Refreshed first, because elapsedDurationMs_ is written into the result on the next line.
    refreshElapsedDuration();
    showResult(ProgressiveScan::settingDuration(std::move(returned), elapsedDurationMs_),
               UnfocusedTree::stayUnfocused);
    // This refers to the store's own result, since the returned one has been moved away. The
    // history job below captures a copy of it.
    const ScanResult& loaded = *result_;
    const ScanProgress record = finalProgress(loaded);
    setProgress(record);
    updateProgressEstimate(record, loaded.totalSize);
    setBackgroundLoadedDirectoryCount(1);
    runJob<HistoryOutcome>(
        job,
        [history = history_, loadedResult = loaded](std::stop_token) {
            return recordInHistory(*history, loadedResult, Comparison::none);
        },
        [job](ScanStore& store, std::optional<HistoryOutcome> outcome, std::exception_ptr) {
            // If the save job threw, an empty outcome takes its place, so that
            // finishBackgroundScan still runs and frees the handle.
            store.finishBackgroundScan(job, outcome ? std::move(*outcome) : HistoryOutcome{});
        });
}

void ScanStore::finishBackgroundScan(const TaskHandle& job, HistoryOutcome outcome) {
    reportHistoryProblems(outcome.problems);
    if (outcome.recentScans) {
        setRecentScans(std::move(*outcome.recentScans)); // the index as it now stands, cancelled or not
    }
    // cancelDirectoryLoad has already stopped the clock for a cancelled job, and by now the clock
    // may belong to a newer run.
    if (!job.isCancelled()) {
        stopElapsedClock();
    }
    endBackgroundScan(job);
}

void ScanStore::failBackgroundScan(const TaskHandle& job, std::exception_ptr error) {
    try {
        // Rethrown so that the handlers can tell a cancel from a failure by type. Both paths then
        // reach endBackgroundScan.
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        // Cancellation is never reported.
    } catch (const std::exception& failure) {
        // A helper terminated by a cancel may report its exit before it sees the stop: still a cancel.
        if (!job.isCancelled()) {
            setDirectoryLoadError(std::string{"Could not complete background scan: "} + failure.what());
            stopElapsedClock();
        }
    }
    endBackgroundScan(job);
}

void ScanStore::endBackgroundScan(const TaskHandle& job) {
    if (directoryLoadTask_ != job) {
        return; // cancelled earlier; a newer load may own the handle and the paths by now
    }
    setDirectoryLoadTask(std::nullopt);
    setLoadingDirectoryPaths({});
}

// Starts from the same volume tuning as scanOptions, then lifts the depth limit and turns off the
// continuation step, so that one pass is asked for the whole tree.
ScanOptions ScanStore::fullScanOptions(const std::string& path) const {
    const auto volume = mountedVolume(path);
    ScanOptions options = volume ? ScanTuningPolicy::options(volume->fileSystem) : ScanOptions::defaults();
    options.maxDepth = std::numeric_limits<std::int64_t>::max();
    options.continueAfterInitialDepth = false;
    return options;
}

} // namespace sorvane
