#pragma once
// What the store's tests share: a scripted scanner, fake desktop services, a fixture that builds a
// store over a temporary folder, and a helper that turns the event loop until a condition holds.

#include <QCoreApplication>
#include <QSettings>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <sorvane/core/Error.h>
#include <sorvane/core/ScannerService.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/testsupport/ScannedState.h>
#include <stdexcept>
#include <thread>
#include <variant>

namespace sorvane {

// The store's private members, for tests only.
class ScanStoreTestAccess {
public:
    explicit ScanStoreTestAccess(ScanStore& store)
        : store_(store) {}
    void setState(ScanStore::State state) { store_.setState(std::move(state)); }
    void setSelectedPath(std::optional<std::string> path) { store_.setSelectedPath(std::move(path)); }
    void setQuickCategories(std::vector<QuickCategory> categories) {
        store_.setQuickCategories(std::move(categories));
    }
    void setResult(std::optional<ScanResult> result) { store_.setResult(std::move(result)); }
    void setScanStartedAt(std::optional<Date> date) { store_.setScanStartedAt(date); }
    void setProgressEstimate(std::optional<ScanProgressEstimate> e) {
        store_.setProgressEstimate(std::move(e));
    }
    void beginElapsedClock() { store_.beginElapsedClock(); }
    void resumeElapsedClock(std::uint64_t ms) { store_.resumeElapsedClock(ms); }
    void stopElapsedClock() { store_.stopElapsedClock(); }
    void updateProgressEstimate(const ScanProgress& p, std::optional<std::uint64_t> target) {
        store_.updateProgressEstimate(p, target);
    }
    [[nodiscard]] std::optional<std::uint64_t> progressTargetBytes(const std::string& path) const {
        return store_.progressTargetBytes(path);
    }
    [[nodiscard]] std::optional<MountedVolume> mountedVolume(const std::string& path) const {
        return store_.mountedVolume(path);
    }
    [[nodiscard]] ScanOptions scanOptions(const std::string& path) const { return store_.scanOptions(path); }
    [[nodiscard]] ScanOptions fullScanOptions(const std::string& path) const {
        return store_.fullScanOptions(path);
    }
    [[nodiscard]] std::size_t workerThreads() const { return store_.jobs_.threadCount(); }
    // What a mount-table change does, from the watching thread's side.
    void signalVolumeChange() { store_.scheduleMountedVolumesReload(); }
    [[nodiscard]] bool hasMountedVolumeObserver() const { return store_.mountedVolumeObserver_ != nullptr; }

private:
    ScanStore& store_;
};

namespace testsupport {

inline QCoreApplication& application() {
    // Widget tests make their QApplication first; a second application object would replace it.
    if (QCoreApplication* existing = QCoreApplication::instance()) {
        return *existing;
    }
    static int argc = 1;
    static char name[] = "sorvane_store_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app{argc, argv};
    return app;
}

// Turns the event loop until `done()` holds; false when it still does not after `timeout`.
template <class Condition>
[[nodiscard]] bool spinUntil(Condition done, std::chrono::milliseconds timeout = std::chrono::seconds{20}) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds{1});
    }
    return true;
}

// Turns the event loop for a while, so that anything already queued has run.
inline void spinFor(std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds{1});
    }
}

// A small tree: `dir("/t", {...})`, `file("/t/a", 10)`.
inline TreeNode file(const std::string& path, std::uint64_t size) {
    TreeNode node;
    node.name = std::string{std::filesystem::path{path}.filename()};
    node.path = path;
    node.kind = NodeKind::file;
    node.size = size;
    node.allocated = size;
    // Over a real file the node records what a scan would read of it.
    recordAsScanned(node);
    return node;
}

inline TreeNode dir(const std::string& path, std::vector<TreeNode> children, bool complete = true,
                    bool resumable = false) {
    TreeNode node;
    node.name = std::string{std::filesystem::path{path}.filename()};
    node.path = path;
    node.kind = NodeKind::dir;
    for (const auto& child : children) {
        node.size += child.size;
        node.allocated += child.allocated;
    }
    node.isComplete = complete;
    node.isResumable = resumable;
    node.childCount = static_cast<std::int64_t>(children.size());
    node.children = TreeNodeList{std::move(children)};
    recordAsScanned(node);
    return node;
}

inline ScanResult resultOf(TreeNode root, std::uint64_t files = 1) {
    ScanResult result;
    result.targetPath = root.path;
    result.totalSize = root.size;
    result.totalAllocated = root.allocated;
    result.totalFiles = files;
    result.totalDirs = 1;
    result.scannedAt = 1'700'000'000'000;
    result.root = std::move(root);
    return result;
}

// A scanner driven by scripts: each scan call takes the next script and plays its steps on the
// calling worker thread. Records and results get the call's scan identifier.
class FakeScanner final : public ScannerService {
public:
    struct Hold {};     // waits here until release(), a stop, or cancelScan()
    struct Stubborn {}; // waits here until releaseStubborn(), deaf to stops and cancels
    using Step = std::variant<ScanProgress, ScanResult, Hold, Stubborn>;
    struct Script {
        std::vector<Step> steps;
        std::variant<ScanResult, std::string, CancellationError> outcome; // a string is an Error
    };
    struct Call {
        std::string scanId;
        std::string targetPath;
        ScanOptions options;
    };

    void enqueue(Script script) {
        const std::lock_guard lock{mutex_};
        scripts_.push_back(std::move(script));
    }
    void release() {
        {
            const std::lock_guard lock{mutex_};
            ++permits_;
        }
        changed_.notify_all();
    }
    void releaseStubborn() {
        {
            const std::lock_guard lock{mutex_};
            stubbornReleased_ = true;
        }
        changed_.notify_all();
    }
    [[nodiscard]] int finishedCalls() const { return finished_.load(); }
    [[nodiscard]] std::vector<Call> calls() const {
        const std::lock_guard lock{mutex_};
        return calls_;
    }
    [[nodiscard]] std::size_t callCount() const { return calls().size(); }
    [[nodiscard]] bool isHolding() const {
        const std::lock_guard lock{mutex_};
        return holding_ > 0;
    }

    std::atomic<int> pauses{0};
    std::atomic<int> resumes{0};
    std::atomic<int> cancels{0};

    ScanResult scan(const std::string& scanId, const std::string& targetPath, const ScanOptions& options,
                    const ProgressCallback& onProgress, const SnapshotCallback& onSnapshot,
                    std::stop_token stop) override {
        Script script;
        {
            std::lock_guard lock{mutex_};
            calls_.push_back({scanId, targetPath, options});
            if (scripts_.empty()) {
                throw std::logic_error("no script for this scan");
            }
            script = std::move(scripts_.front());
            scripts_.pop_front();
        }
        struct Finished {
            std::atomic<int>& count;
            ~Finished() { ++count; }
        } finished{finished_};
        const int cancelsAtStart = cancels.load();
        for (auto& step : script.steps) {
            if (auto* progress = std::get_if<ScanProgress>(&step)) {
                progress->scanId = scanId;
                onProgress(*progress);
            } else if (auto* snapshot = std::get_if<ScanResult>(&step)) {
                snapshot->scanId = scanId;
                onSnapshot(*snapshot);
            } else if (std::holds_alternative<Stubborn>(step)) {
                std::unique_lock lock{mutex_};
                ++holding_;
                changed_.wait(lock, [&] { return stubbornReleased_; });
                --holding_;
            } else {
                std::unique_lock lock{mutex_};
                ++holding_;
                changed_.wait(lock, stop, [&] { return permits_ > 0 || cancels.load() > cancelsAtStart; });
                --holding_;
                if (stop.stop_requested() || cancels.load() > cancelsAtStart) {
                    throw CancellationError{};
                }
                --permits_;
            }
        }
        if (auto* result = std::get_if<ScanResult>(&script.outcome)) {
            result->scanId = scanId;
            return *result;
        }
        if (auto* message = std::get_if<std::string>(&script.outcome)) {
            throw Error{*message};
        }
        throw CancellationError{};
    }
    void pauseScan() override { ++pauses; }
    void resumeScan() override { ++resumes; }
    void cancelScan() override {
        ++cancels;
        changed_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<Script> scripts_;
    std::vector<Call> calls_;
    int permits_ = 0; // each release() lets one hold pass, also one not reached yet
    int holding_ = 0;
    bool stubbornReleased_ = false;
    std::atomic<int> finished_{0};
};

// A barrier a fake service waits at: closed, it holds every caller until opened or stopped.
class Gate {
public:
    void close() {
        const std::lock_guard lock{mutex_};
        closed_ = true;
    }
    void open() {
        {
            const std::lock_guard lock{mutex_};
            closed_ = false;
        }
        changed_.notify_all();
    }
    // False when the stop came first.
    [[nodiscard]] bool pass(std::stop_token stop) {
        std::unique_lock lock{mutex_};
        ++waiting_;
        const bool opened = changed_.wait(lock, stop, [&] { return !closed_; });
        --waiting_;
        return opened;
    }
    [[nodiscard]] int waiting() const {
        const std::lock_guard lock{mutex_};
        return waiting_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    bool closed_ = false;
    int waiting_ = 0;
};

// A directory service whose quick overview and Smart Scan answer what the test set, at the moment the
// test opens their gates. A Smart Scan outcome that is a string fails with that message; with no outcome
// queued the walk finds nothing.
class FakeTallisk final : public DirectoryTalliskService {
public:
    Gate overviewGate;
    Gate smartScanGate;
    std::atomic<int> overviewCalls{0};
    std::atomic<int> stoppedOverviews{0};

    void setCategories(std::vector<QuickCategory> next) {
        const std::lock_guard lock{mutex_};
        categories_ = std::move(next);
    }
    void enqueueSmartScan(std::vector<SmartScanProgress> reports,
                          std::variant<SmartScanResult, std::string> outcome) {
        const std::lock_guard lock{mutex_};
        smartScans_.push_back({std::move(reports), std::move(outcome)});
    }

    std::vector<QuickCategory> quickOverview(std::stop_token stop) override {
        ++overviewCalls;
        if (!overviewGate.pass(stop)) {
            ++stoppedOverviews;
        }
        const std::lock_guard lock{mutex_};
        return categories_;
    }
    SmartScanResult smartScan(const SmartScanProgressCallback& progress, std::stop_token stop) override {
        SmartScript script;
        {
            const std::lock_guard lock{mutex_};
            if (!smartScans_.empty()) {
                script = std::move(smartScans_.front());
                smartScans_.pop_front();
            }
        }
        for (const auto& report : script.reports) {
            progress(report);
        }
        if (!smartScanGate.pass(stop) || stop.stop_requested()) {
            throw CancellationError{};
        }
        if (auto* message = std::get_if<std::string>(&script.outcome)) {
            throw Error{*message};
        }
        return std::get<SmartScanResult>(script.outcome);
    }

private:
    struct SmartScript {
        std::vector<SmartScanProgress> reports;
        std::variant<SmartScanResult, std::string> outcome = SmartScanResult{};
    };
    std::mutex mutex_;
    std::vector<QuickCategory> categories_;
    std::deque<SmartScript> smartScans_;
};

// A duplicate finder that reports one progress value, waits at its gate, then fails with `failure` when
// set, or runs the real finder over the roots.
class FakeDuplicateFinder final : public DuplicateFinderService {
public:
    Gate gate;
    std::optional<std::string> failure;

    DuplicateScanResult scan(const std::vector<std::string>& roots, const ProgressCallback& progress,
                             std::stop_token stop) override {
        progress(DuplicateScanProgress{DuplicateScanPhase::walking, 1, 0, 0, roots.front()});
        if (!gate.pass(stop)) {
            throw CancellationError{};
        }
        if (failure) {
            throw Error{*failure};
        }
        return DuplicateFinderService::scan(roots, progress, stop);
    }
};

class FakeVolumes final : public MountedVolumeProviding {
public:
    std::vector<MountedVolume> volumes;
    std::vector<MountedVolume> mountedVolumes() const override { return volumes; }
};

class FakePicker final : public FolderPicker {
public:
    std::vector<FolderPanel> panels;
    std::deque<std::optional<std::string>> answers;
    std::optional<std::string> chooseFolder(const FolderPanel& panel) override {
        panels.push_back(panel);
        if (answers.empty()) {
            return std::nullopt;
        }
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class FakeNotifier final : public Notifier {
public:
    int permissionRequests = 0;
    std::vector<std::pair<std::string, std::string>> posted;
    void requestPermission() override { ++permissionRequests; }
    void notify(const std::string& title, const std::string& body) override {
        posted.emplace_back(title, body);
    }
};

class FakeRunningApplications final : public RunningApplications {
public:
    std::vector<std::string> paths;
    // Each listing, and the thread it ran on.
    mutable std::mutex listingsLock;
    mutable std::vector<std::thread::id> listings;
    std::vector<std::string> applicationPaths() const override {
        const std::scoped_lock lock{listingsLock};
        listings.push_back(std::this_thread::get_id());
        return paths;
    }
    [[nodiscard]] std::vector<std::thread::id> listingThreads() const {
        const std::scoped_lock lock{listingsLock};
        return listings;
    }
};

inline MountedVolume volume(const std::string& name, const std::string& path, VolumeFileSystem fileSystem,
                            std::optional<std::uint64_t> total = std::nullopt,
                            std::optional<std::uint64_t> available = std::nullopt) {
    MountedVolume v;
    v.name = name;
    v.path = path;
    v.fileSystem = fileSystem;
    v.totalCapacity = total;
    v.availableCapacity = available;
    return v;
}

// A temporary folder holding the settings and the scan history, and the fakes a store is built from.
class StoreFixture : public ::testing::Test {
protected:
    StoreFixture() {
        application();
        std::string pattern = (std::filesystem::temp_directory_path() / "sorvane-store-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        folder = pattern;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString((folder / "settings").string()));
        dependencies.scanner = scanner;
        dependencies.history = std::make_shared<ScanHistoryStore>(folder / "ScanHistory");
        dependencies.cleanupEngine =
            std::make_shared<const CleanupEngine>(std::vector<CleanupRule>{}, std::vector<CleanupRule>{});
        dependencies.volumeProvider = volumes;
        dependencies.directoryTallisk = tallisk;
        dependencies.duplicateFinder = duplicateFinder;
        dependencies.freeSpaceHistory =
            std::make_shared<FreeSpaceHistoryStore>((folder / "free-space-history.json").string());
        dependencies.securityScopedAccess = std::make_shared<SecurityScopedAccessManager>();
        dependencies.folderPicker = picker;
        dependencies.notifier = notifier;
        dependencies.runningApplications = running;
    }
    ~StoreFixture() override {
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    ScanStore& makeStore() {
        store = std::make_unique<ScanStore>(dependencies);
        return *store;
    }
    [[nodiscard]] ScanStoreTestAccess access() { return ScanStoreTestAccess{*store}; }

    // Starts a scan of `path` and waits until the store has applied its outcome.
    void scanToEnd(const std::string& path, FakeScanner::Script script,
                   AppSection section = AppSection::analyzer) {
        scanner->enqueue(std::move(script));
        store->startScan(path, section);
        ASSERT_TRUE(spinUntil([&] { return !store->scanTask(); }));
    }
    void setSetting(const char* key, const QVariant& value) {
        QSettings{QStringLiteral("Sorvane"), QStringLiteral("Sorvane")}.setValue(QString::fromUtf8(key),
                                                                                 value);
    }

    std::filesystem::path folder;
    std::shared_ptr<FakeScanner> scanner = std::make_shared<FakeScanner>();
    std::shared_ptr<FakeVolumes> volumes = std::make_shared<FakeVolumes>();
    std::shared_ptr<FakeTallisk> tallisk = std::make_shared<FakeTallisk>();
    std::shared_ptr<FakeDuplicateFinder> duplicateFinder = std::make_shared<FakeDuplicateFinder>();
    std::shared_ptr<FakePicker> picker = std::make_shared<FakePicker>();
    std::shared_ptr<FakeNotifier> notifier = std::make_shared<FakeNotifier>();
    std::shared_ptr<FakeRunningApplications> running = std::make_shared<FakeRunningApplications>();
    AppDependencies dependencies;
    std::unique_ptr<ScanStore> store;
};

// Sets APP_SANDBOX_CONTAINER_ID for the life of the object.
class SandboxEnvironment {
public:
    SandboxEnvironment() { ::setenv("APP_SANDBOX_CONTAINER_ID", "sorvane-tests", 1); }
    SandboxEnvironment(const SandboxEnvironment&) = delete;
    SandboxEnvironment& operator=(const SandboxEnvironment&) = delete;
    ~SandboxEnvironment() { ::unsetenv("APP_SANDBOX_CONTAINER_ID"); }
};

// Counts the emissions of one signal.
class SignalCounter {
public:
    template <class Signal>
    SignalCounter(ScanStore& store, Signal signal)
        : connection_(QObject::connect(&store, signal, &store, [this] { ++count; })) {}
    SignalCounter(const SignalCounter&) = delete;
    SignalCounter& operator=(const SignalCounter&) = delete;
    ~SignalCounter() { QObject::disconnect(connection_); }
    int count = 0;

private:
    QMetaObject::Connection connection_;
};

} // namespace testsupport
} // namespace sorvane
