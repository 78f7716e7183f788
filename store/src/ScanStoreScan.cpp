// The scan lifecycle: starting a run, applying its progress and snapshots, completion and failure,
// cancel, pause and resume.

#include "ScanStoreJobs.h"

#include <sorvane/core/CountedNoun.h>
#include <sorvane/core/Date.h>
#include <sorvane/core/Error.h>
#include <sorvane/core/Format.h>
#include <sorvane/core/Paths.h>
#include <sorvane/core/ProgressiveScan.h>
#include <sorvane/core/ScanTuningPolicy.h>
#include <sorvane/core/SnapshotComparator.h>
#include <sorvane/core/Uuid.h>

namespace sorvane {
namespace {

constexpr const char* startupDiskRefusal = "Choose your Home folder, another folder, or an external disk. "
                                           "Sorvane never requests administrator access to the startup disk.";

std::string completionTitle(const ScanResult& result) {
    return result.root.isComplete ? "Scan Complete" : "Scan Partially Complete";
}

std::string completionBody(const ScanResult& result) {
    if (result.skippedCloudPaths && !result.skippedCloudPaths->empty()) {
        return "Local scan complete. Some cloud folders could not be checked.";
    }
    return "Found " + formatByteCount(result.totalSize) + " across " +
           counted(result.totalFiles, "file", "files") + ".";
}

} // namespace

ScanProgress ScanStore::finalProgress(const ScanResult& result) {
    return ScanProgress{
        result.scanId, result.totalFiles, result.totalDirs, result.totalSize, result.targetPath, false, true};
}

void ScanStore::startScan(const std::string& path, AppSection section) {
    if (isScanning() || directoryLoadTask_) {
        return;
    }
    if (paths::standardized(path) == "/") {
        setSection(section);
        setSelectedPath(std::nullopt);
        setState(State::failed(startupDiskRefusal));
        return;
    }
    if (!securityScopedAccess_->hasAccess(path)) {
        const auto chosen = accessibleURL(path, "Choose this folder to allow Sorvane to scan it.");
        if (chosen) {
            startScan(*chosen, section);
        }
        return;
    }
    if (scanTask_) {
        scanTask_->cancel();
    }
    setSection(section);
    setSelectedPath(path);
    clearShownScan();

    const std::string scanId = makeUUIDString();
    setState(State::scanning());
    setActiveScanID(scanId);

    const auto targetBytes = progressTargetBytes(path);
    const ScanOptions options = scanOptions(path);
    setResultSource(options.isHDDOptimized() ? ResultSource::hddOptimizedScan
                                             : ResultSource::progressiveScan);
    beginElapsedClock();

    const TaskHandle job = TaskHandle::make();
    setScanTask(job);
    runScan(job, scanId, path, options, targetBytes);
}

void ScanStore::clearShownScan() {
    setResult(std::nullopt);
    setResultSource(std::nullopt);
    setSnapshotComparison(std::nullopt);
    setProgress(std::nullopt);
    setProgressEstimate(std::nullopt);
    setFocusedNode(std::nullopt);
    setFilter(ScanFilter{});
    setIsPaused(false);
    setLoadingDirectoryPaths({});
    setPrioritizedDirectoryPaths({});
    setFailedDirectoryPaths({});
    setBackgroundLoadedDirectoryCount(0);
    setDirectoryLoadError(std::nullopt);
}

void ScanStore::showEmptySection(const std::string& path, AppSection section) {
    setSection(section);
    setSelectedPath(path);
    clearShownScan();
    ScanResult empty;
    empty.scanId = makeUUIDString();
    empty.targetPath = path;
    empty.root.name = std::string{paths::lastComponent(path)};
    empty.root.path = path;
    empty.root.kind = NodeKind::dir;
    empty.root.childCount = 0;
    empty.root.children = TreeNodeList{};
    empty.scannedAt = millisecondsSince1970(std::chrono::system_clock::now());
    setActiveScanID(empty.scanId);
    setElapsedDurationMs(0);
    showResult(std::move(empty), UnfocusedTree::focusRoot);
    setProgress(finalProgress(*result_));
    setState(State::finished());
}

void ScanStore::runScan(const TaskHandle& job, const std::string& scanId, const std::string& path,
                        const ScanOptions& options, std::optional<std::uint64_t> targetBytes) {
    // Runs on the worker: the callbacks only copy their record and queue it.
    auto work = [this, scanner = scanner_, scanId, path, options, targetBytes](std::stop_token stop) {
        return scanner->scan(
            scanId, path, options,
            [this, scanId, targetBytes](const ScanProgress& record) {
                post([scanId, targetBytes, record](ScanStore& store) {
                    store.applyScanProgress(scanId, record, targetBytes);
                });
            },
            [this, scanId](const ScanResult& snapshot) {
                post([scanId, snapshot](ScanStore& store) mutable {
                    store.applyScanSnapshot(scanId, std::move(snapshot));
                });
            },
            std::move(stop));
    };
    runJob<ScanResult>(
        job, std::move(work),
        [scanId](ScanStore& store, std::optional<ScanResult> returned, std::exception_ptr error) {
            if (returned) {
                store.completeScan(scanId, std::move(*returned));
            } else {
                store.failScan(scanId, error);
            }
        });
}

bool ScanStore::isCurrentScan(const std::string& scanId) const {
    return activeScanID_ && *activeScanID_ == scanId;
}

void ScanStore::applyScanProgress(const std::string& scanId, const ScanProgress& record,
                                  std::optional<std::uint64_t> targetBytes) {
    if (!isCurrentScan(scanId)) {
        return;
    }
    setProgress(record);
    updateProgressEstimate(record, targetBytes);
    setIsPaused(record.paused);
}

void ScanStore::applyScanSnapshot(const std::string& scanId, ScanResult snapshot) {
    if (!isCurrentScan(scanId) || !isScanning() || (result_ && result_->root.isComplete)) {
        releaser_.release(std::move(snapshot));
        return;
    }
    refreshElapsedDuration();
    showResult(ProgressiveScan::settingDuration(std::move(snapshot), elapsedDurationMs_),
               UnfocusedTree::focusRoot);
    setSnapshotComparison(std::nullopt);
}

void ScanStore::showResult(ScanResult shown, UnfocusedTree unfocused) {
    std::optional<TreeNode> focus;
    if (focusedNode_) {
        focus = findNode(focusedNode_->path, shown.root);
        if (!focus) {
            focus = shown.root;
        }
    } else if (unfocused == UnfocusedTree::focusRoot) {
        focus = shown.root;
    }
    setResult(std::move(shown));
    setFocusedNode(std::move(focus));
}

ScanStore::HistoryOutcome ScanStore::recordInHistory(ScanHistoryStore& history, const ScanResult& result,
                                                     Comparison comparison) {
    HistoryOutcome outcome;
    if (comparison == Comparison::withPreviousScan) {
        try {
            if (const auto previous = history.loadMostRecentResult(result.targetPath, result.scanId)) {
                outcome.comparison = SnapshotComparator::compare(*previous, result, comparisonLimit);
            }
        } catch (const std::exception& failure) {
            // An unreadable previous scan gives no comparison.
            outcome.problems.emplace_back(failure.what());
        }
    }
    try {
        history.save(result);
    } catch (const std::exception& failure) {
        outcome.problems.emplace_back(failure.what());
        return outcome; // not saved: the recent list stays as it was
    }
    try {
        outcome.recentScans = history.loadRecentScans();
    } catch (const std::exception& failure) {
        outcome.problems.emplace_back(failure.what());
        outcome.recentScans.emplace();
    }
    return outcome;
}

void ScanStore::completeScan(const std::string& scanId, ScanResult returned) {
    if (!isCurrentScan(scanId)) {
        releaser_.release(std::move(returned));
        return;
    }
    refreshElapsedDuration();
    showResult(ProgressiveScan::settingDuration(std::move(returned), elapsedDurationMs_),
               UnfocusedTree::focusRoot);
    const ScanProgress record = finalProgress(*result_);
    setProgress(record);
    updateProgressEstimate(record, result_->totalSize);

    // The run stays `scanning`, with its task, until the history has answered.
    runJob<HistoryOutcome>(
        *scanTask_,
        [history = history_, finalResult = *result_](std::stop_token) {
            return recordInHistory(*history, finalResult, Comparison::withPreviousScan);
        },
        [scanId](ScanStore& store, std::optional<HistoryOutcome> outcome, std::exception_ptr) {
            store.finishScan(scanId, outcome ? std::move(*outcome) : HistoryOutcome{});
        });
}

void ScanStore::finishScan(const std::string& scanId, HistoryOutcome outcome) {
    reportHistoryProblems(outcome.problems);
    // The save has happened whatever came since: the list shows the index as it now stands.
    if (outcome.recentScans) {
        setRecentScans(std::move(*outcome.recentScans));
    }
    if (!isCurrentScan(scanId)) {
        return; // cancelled while saving: the cancel ended the run and stopped its clock
    }
    setSnapshotComparison(std::move(outcome.comparison));
    setIsPaused(false);
    setState(State::finished());
    stopElapsedClock();
    notify(completionTitle(*result_), completionBody(*result_));
    refreshDashboard();
    setScanTask(std::nullopt);
}

void ScanStore::failScan(const std::string& scanId, std::exception_ptr error) {
    if (!isCurrentScan(scanId)) {
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        setProgress(std::nullopt);
        setProgressEstimate(std::nullopt);
        setResultSource(std::nullopt);
        setSnapshotComparison(std::nullopt);
        setIsPaused(false);
        setState(State::idle());
        stopElapsedClock();
        setScanTask(std::nullopt);
    } catch (const std::exception& failure) {
        const std::string message = failure.what();
        setIsPaused(false);
        setResultSource(std::nullopt);
        setSnapshotComparison(std::nullopt);
        setState(State::failed(message));
        stopElapsedClock();
        notify("Scan Failed", message);
        setScanTask(std::nullopt);
    }
}

void ScanStore::cancelScan() {
    if (!isScanning()) {
        cancelDirectoryLoad();
        return;
    }
    scanner_->cancelScan();
    setActiveScanID(std::nullopt);
    if (scanTask_) {
        scanTask_->cancel();
    }
    setScanTask(std::nullopt);
    setIsPaused(false);
    setProgress(std::nullopt);
    setProgressEstimate(std::nullopt);
    setResultSource(std::nullopt);
    setSnapshotComparison(std::nullopt);
    stopElapsedClock();
    setState(State::idle());
}

void ScanStore::cancelDirectoryLoad() {
    if (!directoryLoadTask_) {
        return;
    }
    scanner_->cancelScan();
    directoryLoadTask_->cancel();
    setDirectoryLoadTask(std::nullopt);
    setLoadingDirectoryPaths({});
    setPrioritizedDirectoryPaths({});
    stopElapsedClock();
}

void ScanStore::pauseScan() {
    if (isScanning() && !isPaused_) {
        scanner_->pauseScan();
        showPaused(true);
    }
}

void ScanStore::resumeScan() {
    if (isScanning() && isPaused_) {
        scanner_->resumeScan();
        showPaused(false);
    }
}

void ScanStore::showPaused(bool paused) {
    setIsPaused(paused);
    if (progress_) {
        ScanProgress shown = *progress_;
        shown.paused = paused;
        shown.waiting.reset();
        setProgress(std::move(shown));
    }
}

std::optional<MountedVolume> ScanStore::mountedVolume(const std::string& containing) const {
    const std::string path = canonicalPath(containing);
    const MountedVolume* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& volume : mountedVolumes_) {
        const std::string volumePath = canonicalPath(volume.path);
        const bool holds = (volumePath == "/" && path.starts_with('/')) || path == volumePath ||
                           (path.starts_with(volumePath) && path.size() > volumePath.size() &&
                            path[volumePath.size()] == '/');
        if (holds && (best == nullptr || volumePath.size() > bestLength)) {
            best = &volume;
            bestLength = volumePath.size();
        }
    }
    return best != nullptr ? std::optional{*best} : std::nullopt;
}

ScanOptions ScanStore::scanOptions(const std::string& path) const {
    const auto volume = mountedVolume(path);
    return volume ? ScanTuningPolicy::options(volume->fileSystem) : ScanOptions::defaults();
}

} // namespace sorvane
