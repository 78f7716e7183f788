#include <QMetaObject>
#include <QtGlobal>
#include <QPointer>
#include <sorvane/core/Paths.h>
#include <sorvane/services/AppSettings.h>
#include <sorvane/store/Logging.h>
#include <sorvane/store/ScanStore.h>

namespace sorvane {

namespace {

const AppDependencies& checked(const AppDependencies& dependencies) {
    dependencies.requireComplete();
    return dependencies;
}

} // namespace

ScanStore::ScanStore(const AppDependencies& dependencies, QObject* parent)
    : QObject(parent)
    , scanner_(checked(dependencies).scanner)
    , history_(dependencies.history)
    , cleanupEngine_(dependencies.cleanupEngine)
    , volumeProvider_(dependencies.volumeProvider)
    , directoryTallisk_(dependencies.directoryTallisk)
    , duplicateFinder_(dependencies.duplicateFinder)
    , freeSpaceHistoryStore_(dependencies.freeSpaceHistory)
    , securityScopedAccess_(dependencies.securityScopedAccess)
    , folderPicker_(dependencies.folderPicker)
    , notifier_(dependencies.notifier)
    , runningApplications_(dependencies.runningApplications) {
    elapsedClockTimer_.setTimerType(Qt::PreciseTimer);
    elapsedClockTimer_.setInterval(1000);
    connect(&elapsedClockTimer_, &QTimer::timeout, this, [this] {
        if (elapsedClockTask_ && !elapsedClockTask_->isCancelled()) {
            refreshElapsedDuration();
        }
    });

    setMountedVolumes(volumeProvider_->mountedVolumes());
    runStartupSequence();
}

ScanStore::~ScanStore() = default;

void ScanStore::post(std::function<void(ScanStore&)> apply) {
    QMetaObject::invokeMethod(
        this,
        [store = QPointer<ScanStore>(this), apply = std::move(apply)]() mutable {
            if (store) {
                apply(*store);
            }
        },
        Qt::QueuedConnection);
}

std::string ScanStore::canonicalPath(const std::string& path) {
    return paths::standardized(path);
}

std::optional<TreeNode> ScanStore::findNode(const std::string& matching, const TreeNode& in) {
    std::optional<TreeNode> found;
    walkTree(in, [&](const TreeNode& node, std::size_t) {
        if (found) {
            return false;
        }
        if (node.path == matching) {
            found = node;
            return false;
        }
        return true;
    });
    return found;
}

void ScanStore::reloadRecentScans() {
    try {
        setRecentScans(history_->loadRecentScans());
    } catch (const std::exception& failure) {
        reportHistoryProblems({failure.what()});
        setRecentScans({});
    }
}

void ScanStore::reportHistoryProblems(const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
        if (reportedHistoryProblems_.insert(problem).second) {
            qCWarning(storeLog, "%s", problem.c_str());
        }
    }
}

void ScanStore::notify(const std::string& title, const std::string& body) {
    if (AppSettings::notificationsEnabled()) {
        notifier_->notify(title, body);
    }
}

void ScanStore::requestNotificationPermission() {
    if (AppSettings::notificationsEnabled()) {
        notifier_->requestPermission();
    }
}

// --- Setters: each applies its property's change gate.

void ScanStore::setMountedVolumes(std::vector<MountedVolume> volumes) {
    assign(mountedVolumes_, std::move(volumes), &ScanStore::mountedVolumesChanged);
}
void ScanStore::setFocusedNode(std::optional<TreeNode> node) {
    assign(focusedNode_, std::move(node), &ScanStore::focusedNodeChanged);
}
void ScanStore::setFilter(ScanFilter filter) {
    assign(filter_, std::move(filter), &ScanStore::filterChanged);
}
void ScanStore::setDeletionQueueMessage(std::optional<std::string> message) {
    // The same text from another screen is news to both screens.
    const bool ownerChanged =
        deletionQueueMessage_ && deletionQueueMessageOrigin_ != TrashMoveOrigin::deletionQueue;
    deletionQueueMessageOrigin_ = TrashMoveOrigin::deletionQueue;
    if (ownerChanged && message == deletionQueueMessage_) {
        Q_EMIT deletionQueueMessageChanged();
        return;
    }
    assign(deletionQueueMessage_, std::move(message), &ScanStore::deletionQueueMessageChanged);
}
void ScanStore::reportTrashMove(std::string report, TrashMoveOrigin origin) {
    // Every move's report is news, also when it reads as the last one did.
    deletionQueueMessageOrigin_ = origin;
    modify(deletionQueueMessage_, &ScanStore::deletionQueueMessageChanged,
           [&](std::optional<std::string>& message) { message = std::move(report); });
}
void ScanStore::setSection(AppSection section) {
    assign(section_, section, &ScanStore::sectionChanged);
}
void ScanStore::setScanTask(std::optional<TaskHandle> task) {
    assign(scanTask_, std::move(task), &ScanStore::scanTaskChanged);
}
void ScanStore::setActiveScanID(std::optional<std::string> id) {
    assign(activeScanID_, std::move(id), &ScanStore::activeScanIDChanged);
}
void ScanStore::setDirectoryLoadTask(std::optional<TaskHandle> task) {
    assign(directoryLoadTask_, std::move(task), &ScanStore::directoryLoadTaskChanged);
}
void ScanStore::setPrioritizedDirectoryPaths(std::vector<std::string> paths) {
    assign(prioritizedDirectoryPaths_, std::move(paths), &ScanStore::prioritizedDirectoryPathsChanged);
}
void ScanStore::setFailedDirectoryPaths(std::unordered_set<std::string> paths) {
    assign(failedDirectoryPaths_, std::move(paths), &ScanStore::failedDirectoryPathsChanged);
}
void ScanStore::setScanStartedAt(std::optional<Date> date) {
    assign(scanStartedAt_, date, &ScanStore::scanStartedAtChanged);
}
void ScanStore::setElapsedClockTask(std::optional<TaskHandle> task) {
    assign(elapsedClockTask_, std::move(task), &ScanStore::elapsedClockTaskChanged);
}
void ScanStore::setState(State state) {
    assign(state_, std::move(state), &ScanStore::stateChanged);
}
void ScanStore::setSelectedPath(std::optional<std::string> path) {
    assign(selectedPath_, std::move(path), &ScanStore::selectedPathChanged);
}
void ScanStore::setProgress(std::optional<ScanProgress> progress) {
    assign(progress_, std::move(progress), &ScanStore::progressChanged);
}
void ScanStore::setProgressEstimate(std::optional<ScanProgressEstimate> estimate) {
    assign(progressEstimate_, std::move(estimate), &ScanStore::progressEstimateChanged);
}
void ScanStore::setResult(std::optional<ScanResult> result) {
    assign(result_, std::move(result), &ScanStore::resultChanged);
}
void ScanStore::setResultSource(std::optional<ResultSource> source) {
    assign(resultSource_, source, &ScanStore::resultSourceChanged);
}
void ScanStore::setSnapshotComparison(std::optional<SnapshotComparison> comparison) {
    assign(snapshotComparison_, std::move(comparison), &ScanStore::snapshotComparisonChanged);
}
void ScanStore::setIsPaused(bool paused) {
    assign(isPaused_, paused, &ScanStore::isPausedChanged);
}
void ScanStore::setRecentScans(std::vector<RecentScan> scans) {
    assign(recentScans_, std::move(scans), &ScanStore::recentScansChanged);
}
void ScanStore::setLoadingDirectoryPaths(std::unordered_set<std::string> paths) {
    assign(loadingDirectoryPaths_, std::move(paths), &ScanStore::loadingDirectoryPathsChanged);
}
void ScanStore::setDirectoryLoadError(std::optional<std::string> error) {
    assign(directoryLoadError_, std::move(error), &ScanStore::directoryLoadErrorChanged);
}
void ScanStore::setBackgroundLoadedDirectoryCount(std::int64_t count) {
    assign(backgroundLoadedDirectoryCount_, count, &ScanStore::backgroundLoadedDirectoryCountChanged);
}
void ScanStore::setElapsedDurationMs(std::uint64_t ms) {
    assign(elapsedDurationMs_, ms, &ScanStore::elapsedDurationMsChanged);
}

} // namespace sorvane
