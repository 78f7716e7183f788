#pragma once
// The application's one state and orchestration object: it holds what every screen shows, runs the
// jobs (scans, the background full-depth load, the elapsed-time clock) and keeps their handles. It lives
// on the GUI thread and is touched from nowhere else: workers reach it only through queued calls.
//
// Every observed property has a getter, a setter that applies its change gate, and a `<name>Changed()`
// signal. Operations are defined in ScanStore*.cpp, one file per feature.

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <sorvane/core/CleanupCandidate.h>
#include <sorvane/core/CleanupEngine.h>
#include <sorvane/core/CleanupRecommendation.h>
#include <sorvane/core/DeleteRiskFinding.h>
#include <sorvane/core/DeletionQueue.h>
#include <sorvane/core/MountedVolume.h>
#include <sorvane/core/RecentScan.h>
#include <sorvane/core/ScanFilter.h>
#include <sorvane/core/ScanOptions.h>
#include <sorvane/core/ScanPreflightAdvisor.h>
#include <sorvane/core/ScanProgress.h>
#include <sorvane/core/ScanProgressEstimate.h>
#include <sorvane/core/ScanProgressEstimator.h>
#include <sorvane/core/ScanResult.h>
#include <sorvane/core/SnapshotComparison.h>
#include <sorvane/core/TreeNode.h>
#include <sorvane/services/DirectoryTalliskService.h>
#include <sorvane/services/DuplicateFinderService.h>
#include <sorvane/services/DuplicateSelectionPolicy.h>
#include <sorvane/services/FreeSpaceHistoryStore.h>
#include <sorvane/services/QuickCategory.h>
#include <sorvane/services/SmartScanProgress.h>
#include <sorvane/services/SmartScanResult.h>
#include <sorvane/store/AppDependencies.h>
#include <sorvane/store/AppSection.h>
#include <sorvane/store/BackgroundReleaser.h>
#include <sorvane/store/ByteTally.h>
#include <sorvane/store/ChangeGate.h>
#include <sorvane/store/JobThreads.h>
#include <sorvane/store/MountedVolumeObserver.h>
#include <sorvane/store/TaskHandle.h>
#include <sorvane/store/TrashMoveProgress.h>
#include <string>
#include <unordered_set>
#include <vector>

namespace sorvane {

namespace trashmoves {
struct TrashOutcome;
}

class ScanStore final : public QObject {
    Q_OBJECT

public:
    // The scan life cycle.
    class State {
    public:
        enum class Phase { idle, scanning, finished, failed };

        [[nodiscard]] static State idle() { return State{Phase::idle, {}}; }
        [[nodiscard]] static State scanning() { return State{Phase::scanning, {}}; }
        [[nodiscard]] static State finished() { return State{Phase::finished, {}}; }
        // Carries the sentence shown to the user.
        [[nodiscard]] static State failed(std::string message) {
            return State{Phase::failed, std::move(message)};
        }

        [[nodiscard]] Phase phase() const noexcept { return phase_; }
        // Empty unless failed.
        [[nodiscard]] const std::string& message() const noexcept { return message_; }

        // Same phase, and for `failed` the same message.
        friend bool operator==(const State&, const State&) = default;

    private:
        State(Phase phase, std::string message)
            : phase_(phase)
            , message_(std::move(message)) {}
        Phase phase_;
        std::string message_;
    };

    // Where the shown result came from.
    enum class ResultSource {
        progressiveScan,  // a scan with any profile but the hard-disk one
        hddOptimizedScan, // a scan with the "external-fat-hdd" profile
        recentSnapshot,   // a result opened from the scan history
    };

    // The preflight advisor's thresholds: a saved scan this slow or this large was heavy.
    static constexpr std::uint64_t slowScanDurationMs = 300000;
    static constexpr std::uint64_t largeScanFileCount = 500000;
    // The entries each list of a comparison keeps.
    static constexpr std::size_t comparisonLimit = 20;

    // Lists the mounted volumes and loads the saved-scan index; the services stay shared with the
    // container. Must be called on the GUI thread. Throws std::invalid_argument, before any work starts,
    // when the container lacks a service.
    explicit ScanStore(const AppDependencies& dependencies, QObject* parent = nullptr);
    ScanStore(const ScanStore&) = delete;
    ScanStore& operator=(const ScanStore&) = delete;
    // Cancels the jobs still running and waits for their workers, whose output is then dropped.
    ~ScanStore() override;

    // --- Services the screens read.
    [[nodiscard]] const CleanupEngine& cleanupEngine() const noexcept { return *cleanupEngine_; }
    [[nodiscard]] const ScanPreflightAdvisor& preflightAdvisor() const noexcept { return preflightAdvisor_; }

    // --- Job state, read-only outside the store.
    [[nodiscard]] const std::optional<TaskHandle>& scanTask() const noexcept { return scanTask_; }
    [[nodiscard]] const std::optional<std::string>& activeScanID() const noexcept { return activeScanID_; }
    [[nodiscard]] const std::optional<TaskHandle>& directoryLoadTask() const noexcept {
        return directoryLoadTask_;
    }
    [[nodiscard]] bool hasDirectoryLoadTask() const noexcept { return directoryLoadTask_.has_value(); }
    [[nodiscard]] const std::vector<std::string>& prioritizedDirectoryPaths() const noexcept {
        return prioritizedDirectoryPaths_;
    }
    [[nodiscard]] const std::unordered_set<std::string>& failedDirectoryPaths() const noexcept {
        return failedDirectoryPaths_;
    }
    [[nodiscard]] const std::optional<Date>& scanStartedAt() const noexcept { return scanStartedAt_; }
    [[nodiscard]] const std::optional<TaskHandle>& elapsedClockTask() const noexcept {
        return elapsedClockTask_;
    }

    // --- Observed state the screens read.
    [[nodiscard]] const State& state() const noexcept { return state_; }
    [[nodiscard]] const std::optional<std::string>& selectedPath() const noexcept { return selectedPath_; }
    [[nodiscard]] const std::vector<MountedVolume>& mountedVolumes() const noexcept {
        return mountedVolumes_;
    }
    [[nodiscard]] const std::optional<ScanProgress>& progress() const noexcept { return progress_; }
    [[nodiscard]] const std::optional<ScanProgressEstimate>& progressEstimate() const noexcept {
        return progressEstimate_;
    }
    [[nodiscard]] const std::optional<ScanResult>& result() const noexcept { return result_; }
    [[nodiscard]] const std::optional<ResultSource>& resultSource() const noexcept { return resultSource_; }
    [[nodiscard]] const std::optional<SnapshotComparison>& snapshotComparison() const noexcept {
        return snapshotComparison_;
    }
    [[nodiscard]] bool isPaused() const noexcept { return isPaused_; }
    [[nodiscard]] const std::optional<TreeNode>& focusedNode() const noexcept { return focusedNode_; }
    [[nodiscard]] const std::vector<RecentScan>& recentScans() const noexcept { return recentScans_; }
    [[nodiscard]] const ScanFilter& filter() const noexcept { return filter_; }
    [[nodiscard]] const DeletionQueue& deletionQueue() const noexcept { return deletionQueue_; }
    [[nodiscard]] const std::optional<std::string>& deletionQueueMessage() const noexcept {
        return deletionQueueMessage_;
    }
    // A move to the Trash (of the queue, Smart Scan items or duplicates) is running on its worker; its
    // report arrives in deletionQueueMessage. Views keep their move buttons disabled meanwhile.
    [[nodiscard]] bool isMovingToTrash() const noexcept { return trashMoveTask_.has_value(); }
    // Whether the running move is the one `origin`'s screen started.
    [[nodiscard]] bool isMovingToTrash(TrashMoveOrigin origin) const noexcept {
        return trashMoveTask_.has_value() && trashMoveOrigin_ == origin;
    }
    // How far the running move is; absent while none runs. Follows the worker a few times a second.
    [[nodiscard]] const std::optional<TrashMoveProgress>& trashMoveProgress() const noexcept {
        return trashMoveProgress_;
    }
    // The message while it belongs to `origin`'s screen (the report of its own move, or what its
    // queueing said); absent while it belongs to another, so no screen shows another's report.
    [[nodiscard]] std::optional<std::string> deletionQueueMessage(TrashMoveOrigin origin) const {
        return deletionQueueMessageOrigin_ == origin ? deletionQueueMessage_ : std::nullopt;
    }
    [[nodiscard]] const std::unordered_set<std::string>& loadingDirectoryPaths() const noexcept {
        return loadingDirectoryPaths_;
    }
    [[nodiscard]] const std::optional<std::string>& directoryLoadError() const noexcept {
        return directoryLoadError_;
    }
    [[nodiscard]] std::int64_t backgroundLoadedDirectoryCount() const noexcept {
        return backgroundLoadedDirectoryCount_;
    }
    [[nodiscard]] std::uint64_t elapsedDurationMs() const noexcept { return elapsedDurationMs_; }
    [[nodiscard]] AppSection section() const noexcept { return section_; }

    // --- What the screens write.
    void setMountedVolumes(std::vector<MountedVolume> volumes);
    void setFocusedNode(std::optional<TreeNode> node);
    void setFilter(ScanFilter filter);
    void setDeletionQueue(DeletionQueue queue);
    void setDeletionQueueMessage(std::optional<std::string> message);
    void setSection(AppSection section);

    // --- Scan lifecycle (ScanStoreScan.cpp).
    // Starts a scan of the folder or volume at `path` for `section`, or refuses; returns at once.
    void startScan(const std::string& path, AppSection section);
    // Stops the running scan at once; with none running, stops a background load instead.
    void cancelScan();
    void cancelDirectoryLoad();
    void pauseScan();
    void resumeScan();

    // --- Folder access (ScanStoreFolderAccess.cpp).
    [[nodiscard]] bool hasHomeFolderAccess() const;
    // Asks the user to approve the home folder (when sandboxed), then refreshes the dashboard.
    void grantHomeFolderAccess();

    // --- Saved scans and background loading (ScanStoreSavedScans.cpp).
    // Shows the saved snapshot of `entry`, then continues it in the background when incomplete.
    void loadRecentScan(const RecentScan& entry);
    void loadRecentAndOpenAnalyzer(const RecentScan& entry);
    // The newest saved scan of the folder at `path` (paths compared in canonical form).
    [[nodiscard]] std::optional<RecentScan> recentScan(const std::string& forPath) const;
    // Asks for a resumable folder's contents, which the background load brings in.
    void loadDirectoryIfNeeded(const TreeNode& node);

    // --- Entry points (ScanStoreEntryPoints.cpp).
    void scanHome();
    void chooseFolderAndScan();
    void scanVolume(const MountedVolume& volume);
    // A folder that does not exist yet (a new account's Trash or caches) shows as an empty result at
    // once: no helper runs, nothing is saved and nobody is notified.
    void startQuickCategoryScan(const std::string& path, AppSection section);

    // --- Dashboard, navigation, the deletion queue, Smart Scan and duplicates: their state.
    [[nodiscard]] const std::optional<TaskHandle>& dashboardTask() const noexcept { return dashboardTask_; }
    [[nodiscard]] const std::optional<TaskHandle>& smartScanTask() const noexcept { return smartScanTask_; }
    [[nodiscard]] const std::optional<TaskHandle>& duplicateScanTask() const noexcept {
        return duplicateScanTask_;
    }
    [[nodiscard]] const std::vector<QuickCategory>& quickCategories() const noexcept {
        return quickCategories_;
    }
    [[nodiscard]] bool isLoadingDashboard() const noexcept { return isLoadingDashboard_; }
    [[nodiscard]] const FreeSpaceHistoryStore::History& freeSpaceHistory() const noexcept {
        return freeSpaceHistory_;
    }
    [[nodiscard]] const std::optional<SmartScanResult>& smartScanResult() const noexcept {
        return smartScanResult_;
    }
    [[nodiscard]] const std::optional<SmartScanProgress>& smartScanProgress() const noexcept {
        return smartScanProgress_;
    }
    [[nodiscard]] const std::optional<std::string>& smartScanError() const noexcept {
        return smartScanError_;
    }
    [[nodiscard]] const std::unordered_set<std::string>& selectedSmartItems() const noexcept {
        return selectedSmartItems_;
    }
    [[nodiscard]] const std::optional<DuplicateScanResult>& duplicateResult() const noexcept {
        return duplicateResult_;
    }
    // Changes whenever the result's list of sets does (a new scan, a set gone after a move), never
    // for a keeper edit in place, so a list of the sets can tell a redraw from a new list at once.
    [[nodiscard]] std::uint64_t duplicateSetsVersion() const noexcept { return duplicateSetsVersion_; }
    [[nodiscard]] const std::optional<DuplicateScanProgress>& duplicateProgress() const noexcept {
        return duplicateProgress_;
    }
    [[nodiscard]] const std::optional<std::string>& duplicateError() const noexcept {
        return duplicateError_;
    }
    [[nodiscard]] const std::vector<std::string>& duplicateRoots() const noexcept { return duplicateRoots_; }
    [[nodiscard]] const std::unordered_set<std::string>& selectedDuplicatePaths() const noexcept {
        return selectedDuplicatePaths_;
    }
    // What moving the selected copies frees, kept up to date by every change of the selection or the
    // keepers: a result can hold hundreds of thousands of files, too many to sum on every tick.
    [[nodiscard]] std::uint64_t selectedDuplicateBytes() const noexcept {
        return selectedDuplicateBytes_.saturated();
    }
    // The result's `totalWasted()`, kept up to date by the keeper edits for the same reason.
    [[nodiscard]] std::uint64_t duplicateWastedBytes() const noexcept { return duplicateWastedBytes_; }
    [[nodiscard]] DuplicateSelectionPolicy duplicateSelectionPolicy() const noexcept {
        return duplicateSelectionPolicy_;
    }

    // What the screens write here.
    void setSelectedSmartItems(std::unordered_set<std::string> paths);
    void setDuplicateSelectionPolicy(DuplicateSelectionPolicy policy);

    // --- Dashboard refresh (ScanStoreDashboard.cpp).
    // Reloads the volumes, then sizes the quick categories and records the free space in the
    // background; a newer refresh cancels this one. Returns at once.
    void refreshDashboard();

    // --- Section navigation (ScanStoreNavigation.cpp).
    // Shows `section` and starts the work it needs, also when it is already shown.
    void navigate(AppSection to);

    // --- The deletion queue (ScanStoreDeletionQueue.cpp).
    void queueCleanupRecommendation(const CleanupRecommendation& recommendation);
    void queueCleanupCandidate(const CleanupCandidate& candidate);
    // Queues many candidates as one batch: the running programs are listed once and every check that
    // reads the disk runs on a worker; the queue and the message change when it is done. Returns at once.
    void queueCleanupCandidates(std::vector<CleanupCandidate> candidates);
    void clearDeletionQueue();
    // Moves every queued item to the Trash on a worker, or refuses while any item has a blocking
    // finding. Does nothing while another move to the Trash runs.
    void moveDeletionQueueToTrash();
    // Stops the running move after the item it is moving; the rest stays in place and the report
    // says how many moved.
    void cancelTrashMove();

    // --- Smart Scan (ScanStoreSmartScan.cpp).
    void startSmartScan();
    void cancelSmartScan();
    void toggleSmartItem(const SmartScanItem& item);
    // Moves the selected items of the current result to the Trash on a worker, then starts a new run.
    void moveSelectedSmartItemsToTrash();

    // --- Duplicates (ScanStoreDuplicates.cpp).
    void chooseDuplicateFolder();
    void startDuplicateScan(const std::vector<std::string>& roots);
    void startDuplicatePreset(const std::string& path);
    void cancelDuplicateScan();
    void toggleDuplicate(const DuplicateFile& file);
    // Skips or includes a whole group: a group with no copy selected gets all its copies but the keeper,
    // any other loses all its files from the selection.
    void toggleDuplicateGroup(const std::string& groupID);
    // Moves the selected copies to the Trash on a worker; a group whose keeper is no longer on disk
    // (or changed) moves nothing.
    void moveSelectedDuplicatesToTrash();
    void chooseDuplicateKeeper(const std::string& path, const std::string& inGroup);
    void applyDuplicatePolicy(DuplicateSelectionPolicy policy);

    // --- Pure helpers, public for their own tests.
    // The comparison form of a path: standardised, one trailing "/" dropped unless it is "/".
    [[nodiscard]] static std::string canonicalPath(const std::string& path);
    // The first node (depth first, parent before children) whose path equals `path` exactly.
    [[nodiscard]] static std::optional<TreeNode> findNode(const std::string& matching, const TreeNode& in);
    // Milliseconds from `startedAt` to `now`, rounded half away from zero; 0 for a start in the future.
    [[nodiscard]] static std::uint64_t elapsedMilliseconds(Date startedAt, Date now);

Q_SIGNALS:
    void scanTaskChanged();
    void activeScanIDChanged();
    void directoryLoadTaskChanged();
    void prioritizedDirectoryPathsChanged();
    void failedDirectoryPathsChanged();
    void scanStartedAtChanged();
    void elapsedClockTaskChanged();
    void stateChanged();
    void selectedPathChanged();
    void mountedVolumesChanged();
    void progressChanged();
    void progressEstimateChanged();
    void resultChanged();
    void resultSourceChanged();
    void snapshotComparisonChanged();
    void isPausedChanged();
    void focusedNodeChanged();
    void recentScansChanged();
    void filterChanged();
    void deletionQueueChanged();
    void deletionQueueMessageChanged();
    void movingToTrashChanged();
    void trashMoveProgressChanged();
    void loadingDirectoryPathsChanged();
    void directoryLoadErrorChanged();
    void backgroundLoadedDirectoryCountChanged();
    void elapsedDurationMsChanged();
    void sectionChanged();
    void mountedVolumeObserverChanged();
    void dashboardTaskChanged();
    void smartScanTaskChanged();
    void duplicateScanTaskChanged();
    void quickCategoriesChanged();
    void isLoadingDashboardChanged();
    void freeSpaceHistoryChanged();
    void smartScanResultChanged();
    void smartScanProgressChanged();
    void smartScanErrorChanged();
    void selectedSmartItemsChanged();
    void duplicateResultChanged();
    void duplicateProgressChanged();
    void duplicateErrorChanged();
    void duplicateRootsChanged();
    void selectedDuplicatePathsChanged();
    void duplicateSelectionPolicyChanged();

private:
    friend class ScanStoreTestAccess;
    using Signal = void (ScanStore::*)();

    // What the focus becomes, when a new tree is shown, if no node was focused before.
    enum class UnfocusedTree { focusRoot, stayUnfocused };

    // Whether a finished result is compared with the previous saved scan of its target.
    enum class Comparison { withPreviousScan, none };
    // What saving a finished result brought back from the history; worked out off the GUI thread,
    // because reading, comparing and writing a large tree takes far longer than a frame.
    struct HistoryOutcome {
        std::optional<SnapshotComparison> comparison;       // absent: none saved before, or unreadable
        std::optional<std::vector<RecentScan>> recentScans; // absent: the save failed
        std::vector<std::string> problems;                  // what could not be read or written
    };
    [[nodiscard]] static HistoryOutcome recordInHistory(ScanHistoryStore& history, const ScanResult& result,
                                                        Comparison comparison);

    // The gate-and-notify step of every setter. Old trees and duplicate results are freed on the
    // releasing thread.
    template <class T>
    void assign(T& field, T value, Signal changed, ChangeGate gate = ChangeGate::valueEquality) {
        const bool notify = exchangeObserved(field, value, gate);
        releaseLater(std::move(value));
        if (notify) {
            Q_EMIT(this->*changed)();
        }
    }
    // A change made in place always notifies.
    template <class T, class Edit> void modify(T& field, Signal changed, Edit&& edit) {
        std::forward<Edit>(edit)(field);
        Q_EMIT(this->*changed)();
    }
    template <class T> void releaseLater(T&& value) {
        using Value = std::decay_t<T>;
        if constexpr (std::is_same_v<Value, std::optional<ScanResult>> ||
                      std::is_same_v<Value, std::optional<TreeNode>> ||
                      std::is_same_v<Value, std::optional<DuplicateScanResult>>) {
            if (value) {
                releaser_.release(std::move(value));
            }
        }
    }

    // Setters of the properties only the store writes.
    void setScanTask(std::optional<TaskHandle> task);
    void setActiveScanID(std::optional<std::string> id);
    void setDirectoryLoadTask(std::optional<TaskHandle> task);
    void setPrioritizedDirectoryPaths(std::vector<std::string> paths);
    void setFailedDirectoryPaths(std::unordered_set<std::string> paths);
    void setScanStartedAt(std::optional<Date> date);
    void setElapsedClockTask(std::optional<TaskHandle> task);
    void setState(State state);
    void setSelectedPath(std::optional<std::string> path);
    void setProgress(std::optional<ScanProgress> progress);
    void setProgressEstimate(std::optional<ScanProgressEstimate> estimate);
    void setResult(std::optional<ScanResult> result);
    void setResultSource(std::optional<ResultSource> source);
    void setSnapshotComparison(std::optional<SnapshotComparison> comparison);
    void setIsPaused(bool paused);
    void setRecentScans(std::vector<RecentScan> scans);
    void setLoadingDirectoryPaths(std::unordered_set<std::string> paths);
    void setDirectoryLoadError(std::optional<std::string> error);
    void setBackgroundLoadedDirectoryCount(std::int64_t count);
    void setElapsedDurationMs(std::uint64_t ms);

    // Runs `work` on a worker thread for `job` and queues `finish` with its outcome on the GUI thread.
    template <class T>
    void runJob(const TaskHandle& job, std::function<T(std::stop_token)> work,
                std::function<void(ScanStore&, std::optional<T>, std::exception_ptr)> finish);
    // Queues `apply` on the GUI thread; it runs only while the store exists. Never waits.
    void post(std::function<void(ScanStore&)> apply);

    // Scan lifecycle.
    // Forgets the shown result and everything derived from it, before another is shown.
    void clearShownScan();
    // Shows the folder at `path` as a finished scan that found nothing.
    void showEmptySection(const std::string& path, AppSection section);
    void runScan(const TaskHandle& job, const std::string& scanId, const std::string& path,
                 const ScanOptions& options, std::optional<std::uint64_t> targetBytes);
    void applyScanProgress(const std::string& scanId, const ScanProgress& progress,
                           std::optional<std::uint64_t> targetBytes);
    void applyScanSnapshot(const std::string& scanId, ScanResult snapshot);
    void completeScan(const std::string& scanId, ScanResult returned);
    void finishScan(const std::string& scanId, HistoryOutcome outcome);
    void failScan(const std::string& scanId, std::exception_ptr error);
    // Sets the paused flag and shows it in the latest progress record at once.
    void showPaused(bool paused);
    [[nodiscard]] bool isCurrentScan(const std::string& scanId) const;
    // Shows `shown` with the focus moved to the node at the old focus's path, else to the new root.
    void showResult(ScanResult shown, UnfocusedTree unfocused);
    [[nodiscard]] bool isScanning() const noexcept { return state_.phase() == State::Phase::scanning; }
    // The progress record of a finished result.
    [[nodiscard]] static ScanProgress finalProgress(const ScanResult& result);
    [[nodiscard]] ScanOptions scanOptions(const std::string& path) const;
    [[nodiscard]] std::optional<MountedVolume> mountedVolume(const std::string& containing) const;
    void reloadRecentScans();
    // Logs each distinct problem with the saved scans once: a damaged index fails every reload and
    // every save until it is mended, and one line a problem is enough.
    void reportHistoryProblems(const std::vector<std::string>& problems);

    // Folder access.
    [[nodiscard]] std::optional<std::string> accessibleURL(const std::string& path,
                                                           const std::string& message);

    // Saved scans and background loading.
    void startBackgroundScan();
    void applyBackgroundProgress(const TaskHandle& job, const ScanProgress& progress,
                                 const std::string& targetPath);
    void completeBackgroundScan(const TaskHandle& job, ScanResult returned);
    void finishBackgroundScan(const TaskHandle& job, HistoryOutcome outcome);
    void failBackgroundScan(const TaskHandle& job, std::exception_ptr error);
    // Clears the load's handle and paths, unless a newer load holds them by now.
    void endBackgroundScan(const TaskHandle& job);
    [[nodiscard]] ScanOptions fullScanOptions(const std::string& path) const;

    // Elapsed clock and progress estimate (ScanStoreClock.cpp).
    void beginElapsedClock();
    void resumeElapsedClock(std::uint64_t fromMs);
    void stopElapsedClock();
    void scheduleElapsedClockUpdates();
    void refreshElapsedDuration();
    void updateProgressEstimate(const ScanProgress& progress, std::optional<std::uint64_t> targetBytes);
    [[nodiscard]] std::optional<std::uint64_t> progressTargetBytes(const std::string& path) const;

    // Notifications.
    void notify(const std::string& title, const std::string& body);
    void requestNotificationPermission();

    // --- Start-up, volume changes, dashboard, deletion queue, Smart Scan and duplicates.
    // For the types without an equality: every assignment notifies, so no comparison is compiled.
    template <class T> void assignEvery(T& field, T value, Signal changed) {
        std::swap(field, value);
        Q_EMIT(this->*changed)();
    }
    // A worker's progress callback for `job`: each report is queued and shown through `show` only
    // while `job` is still the one in `current`, so a cancelled run never shows progress again.
    template <class Report>
    [[nodiscard]] std::function<void(const Report&)>
    reportWhileCurrent(const TaskHandle& job, std::optional<TaskHandle> ScanStore::*current,
                       void (ScanStore::*show)(std::optional<Report>)) {
        return [this, job, current, show](const Report& report) {
            post([job, current, show, report](ScanStore& store) {
                if (store.*current == job) {
                    (store.*show)(report);
                }
            });
        };
    }
    // The message of a failed job, or absent when it was cancelled.
    [[nodiscard]] static std::optional<std::string> failureMessage(std::exception_ptr error);
    void setMountedVolumeObserver(std::unique_ptr<MountedVolumeObserver> observer);
    void setDashboardTask(std::optional<TaskHandle> task);
    void setSmartScanTask(std::optional<TaskHandle> task);
    void setDuplicateScanTask(std::optional<TaskHandle> task);
    void setQuickCategories(std::vector<QuickCategory> categories);
    void setIsLoadingDashboard(bool loading);
    void setFreeSpaceHistory(FreeSpaceHistoryStore::History history);
    void setSmartScanResult(std::optional<SmartScanResult> result);
    void setSmartScanProgress(std::optional<SmartScanProgress> progress);
    void setSmartScanError(std::optional<std::string> error);
    void setDuplicateResult(std::optional<DuplicateScanResult> result);
    void setDuplicateProgress(std::optional<DuplicateScanProgress> progress);
    void setDuplicateError(std::optional<std::string> error);
    void setDuplicateRoots(std::vector<std::string> roots);
    void setSelectedDuplicatePaths(std::unordered_set<std::string> paths);
    void recountSelectedDuplicateBytes();

    // The last steps of construction: the volume watch, the saved-scan index, the first dashboard
    // refresh and the notification permission (ScanStoreStartup.cpp).
    void runStartupSequence();
    // Queues one reload of the volume list; safe from any thread (the volume watch calls it).
    void scheduleMountedVolumesReload();
    // The blocking finding of a candidate that holds the executable of a running process.
    [[nodiscard]] static std::vector<DeleteRiskFinding>
    runningApplicationRisks(const CleanupCandidate& candidate, const std::vector<std::string>& running);
    // Runs `work` (only file-system moves of `total` items chosen beforehand) on a worker and `apply`
    // with its outcome on the GUI thread; isMovingToTrash(origin) holds in between, and the work's
    // progress reports reach trashMoveProgress() through post().
    using TrashMoveWork = std::function<trashmoves::TrashOutcome(
        std::stop_token, const std::function<void(std::size_t, std::size_t)>&)>;
    void moveInBackground(TrashMoveOrigin origin, std::size_t total, TrashMoveWork work,
                          std::function<void(ScanStore&, trashmoves::TrashOutcome)> apply);
    void setTrashMoveTask(std::optional<TaskHandle> task);
    void setTrashMoveProgress(std::optional<TrashMoveProgress> progress);
    // Shows a move's report as the message of the screen that started it.
    void reportTrashMove(std::string report, TrashMoveOrigin origin);
    // Takes moved copies out of the duplicate result and the selection; groups left with one file go.
    void applyMovedDuplicates(const std::unordered_set<std::string>& moved);
    // The queue item of `candidate` with its findings (the running-application one included) and the
    // node its path names now; none, with the reason appended to `refusals`, for a gathered node or a
    // path that no longer names what the scan read.
    [[nodiscard]] static std::optional<DeletionQueueItem> queuedItem(const CleanupCandidate& candidate,
                                                                     const std::vector<std::string>& running,
                                                                     std::vector<std::string>& refusals);
    // The items and refusals of a batch of candidates; reads the disk, so large batches run on a worker.
    struct QueuedBatch {
        std::vector<DeletionQueueItem> items;
        std::vector<std::string> refusals;
    };
    [[nodiscard]] static QueuedBatch queuedBatch(std::span<const CleanupCandidate> candidates,
                                                 const std::vector<std::string>& running);
    // Adds a batch's items to the queue (a path already queued keeps its item) and shows its refusals.
    void addToQueue(QueuedBatch batch);
    void queueCandidates(std::span<const CleanupCandidate> candidates);
    // Takes what moved to the Trash (raw paths, and everything inside them) out of every list the
    // store holds: the result, its focus and comparison, the queue, the Smart Scan result and the
    // duplicate sets, so no row names a moved path. The saved scan on disk stays as it was scanned.
    void forgetMovedItems(const std::vector<std::string>& movedPaths);
    // A run's outcome is applied only while it is still the current run: a superseded or cancelled
    // run would otherwise show its progress or result over the newer state.
    void finishSmartScan(const TaskHandle& job, std::optional<SmartScanResult> result,
                         std::exception_ptr error);
    void finishDuplicateScan(const TaskHandle& job, std::optional<DuplicateScanResult> result,
                             std::exception_ptr error);

    // Services, fixed at construction.
    std::shared_ptr<ScannerService> scanner_;
    std::shared_ptr<ScanHistoryStore> history_;
    std::shared_ptr<const CleanupEngine> cleanupEngine_;
    std::shared_ptr<MountedVolumeProviding> volumeProvider_;
    std::shared_ptr<DirectoryTalliskService> directoryTallisk_;
    std::shared_ptr<DuplicateFinderService> duplicateFinder_;
    std::shared_ptr<FreeSpaceHistoryStore> freeSpaceHistoryStore_;
    std::shared_ptr<SecurityScopedAccessManager> securityScopedAccess_;
    std::shared_ptr<FolderPicker> folderPicker_;
    std::shared_ptr<Notifier> notifier_;
    std::shared_ptr<RunningApplications> runningApplications_;
    ScanProgressEstimator progressEstimator_;
    ScanPreflightAdvisor preflightAdvisor_{slowScanDurationMs, largeScanFileCount};

    // Observed state only the store writes.
    std::optional<TaskHandle> scanTask_;
    std::optional<std::string> activeScanID_;
    std::optional<TaskHandle> directoryLoadTask_;
    std::vector<std::string> prioritizedDirectoryPaths_;
    std::unordered_set<std::string> failedDirectoryPaths_;
    std::optional<Date> scanStartedAt_;
    std::optional<TaskHandle> elapsedClockTask_;

    // Observed state the screens read.
    State state_ = State::idle();
    std::optional<std::string> selectedPath_;
    std::vector<MountedVolume> mountedVolumes_;
    std::optional<ScanProgress> progress_;
    std::optional<ScanProgressEstimate> progressEstimate_;
    std::optional<ScanResult> result_;
    std::optional<ResultSource> resultSource_;
    std::optional<SnapshotComparison> snapshotComparison_;
    bool isPaused_ = false;
    std::optional<TreeNode> focusedNode_;
    std::vector<RecentScan> recentScans_;
    ScanFilter filter_;
    DeletionQueue deletionQueue_;
    std::optional<std::string> deletionQueueMessage_;
    std::optional<TaskHandle> trashMoveTask_; // the one move to the Trash that may run at a time
    // How often the queue was cleared: a batch checked on a worker while it was cleared is dropped.
    std::uint64_t queueClearings_ = 0;
    TrashMoveOrigin trashMoveOrigin_ = TrashMoveOrigin::deletionQueue;
    std::optional<TrashMoveProgress> trashMoveProgress_;
    TrashMoveOrigin deletionQueueMessageOrigin_ = TrashMoveOrigin::deletionQueue;
    std::unordered_set<std::string> loadingDirectoryPaths_;
    std::optional<std::string> directoryLoadError_;
    std::int64_t backgroundLoadedDirectoryCount_ = 0;
    std::uint64_t elapsedDurationMs_ = 0;
    AppSection section_ = AppSection::home;

    // Observed state of the dashboard, Smart Scan and duplicate jobs.
    std::optional<TaskHandle> dashboardTask_;
    std::optional<TaskHandle> smartScanTask_;
    std::optional<TaskHandle> duplicateScanTask_;
    std::vector<QuickCategory> quickCategories_;
    bool isLoadingDashboard_ = false;
    FreeSpaceHistoryStore::History freeSpaceHistory_;
    std::optional<SmartScanResult> smartScanResult_;
    std::optional<SmartScanProgress> smartScanProgress_;
    std::optional<std::string> smartScanError_;
    std::unordered_set<std::string> selectedSmartItems_;
    std::optional<DuplicateScanResult> duplicateResult_;
    std::optional<DuplicateScanProgress> duplicateProgress_;
    std::optional<std::string> duplicateError_;
    std::vector<std::string> duplicateRoots_;
    std::unordered_set<std::string> selectedDuplicatePaths_;
    ByteTally selectedDuplicateBytes_;
    std::uint64_t duplicateWastedBytes_ = 0;
    // Per group of the duplicate result, in its order: whether the group's selection is what its
    // keeper choice leaves (all other copies, or none), so that choosing the same keeper again has
    // nothing to do. A tick by hand or a new selection unsettles it.
    std::vector<char> settledDuplicateGroups_;
    std::uint64_t duplicateSetsVersion_ = 0;
    DuplicateSelectionPolicy duplicateSelectionPolicy_ = DuplicateSelectionPolicy::bestName;

    // The clock's one-second tick; it refreshes only while its task is the current one.
    QTimer elapsedClockTimer_;
    std::unordered_set<std::string> reportedHistoryProblems_;
    // Last, so they go first: the workers are joined, and queued trees freed, while the rest still stands.
    BackgroundReleaser releaser_;
    JobThreads jobs_;
    // The very last, so the volume watch ends first: no event is queued while the store comes down.
    std::unique_ptr<MountedVolumeObserver> mountedVolumeObserver_;
};

} // namespace sorvane
