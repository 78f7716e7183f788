// The results browser over a scan of one million entries: the GUI-thread time of its first display,
// a change of focus, a filter keystroke and a mode switch, and the heap its own structures take
// beside the tree's.
//
// GUI-thread time is the time spent in the call that makes the change plus every event the GUI
// thread handles until the browser shows the outcome (a filtering on a worker is not counted; the
// "wall_ms" counter adds it back).

#include "../BenchSmoke.h"
#include "../store/QuietDependencies.h"

#include <QApplication>
#include <QSettings>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <malloc.h>
#include <sorvane/core/ScannerService.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/browser/ResultsMode.h>
#include <sorvane/views/browser/ScanResultsView.h>
#include <unistd.h>

namespace sorvane {
namespace {

using Clock = std::chrono::steady_clock;

// Measured: a thousand folders of 999 files, a million entries with the root and the folders.
const int folderCount = bench::sized(1000, 4);
const int filesPerFolder = bench::sized(999, 4);

// Adds up the time the GUI thread spends handling events; an event sent while another is handled
// (or while the measured call runs) is part of that one, not counted again.
class TimingApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (depth > 0) {
            return QApplication::notify(receiver, event);
        }
        ++depth;
        const auto start = Clock::now();
        const bool handled = QApplication::notify(receiver, event);
        busy += Clock::now() - start;
        --depth;
        return handled;
    }
    Clock::duration busy{};
    int depth = 0;
};

// Made by main() on its stack: a static application would be destroyed after Qt's own statics.
TimingApplication* theApplication = nullptr;

TimingApplication& application() {
    return *theApplication;
}

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

TreeNode node(std::string name, std::string path, NodeKind kind, std::uint64_t size) {
    TreeNode made;
    made.name = std::move(name);
    made.path = std::move(path);
    made.kind = kind;
    made.size = size;
    made.allocated = size;
    made.mtimeMs = 1'700'000'000'000;
    return made;
}

ScanResult makeResult(const std::string& target) {
    std::vector<TreeNode> folders;
    ScanResult result;
    for (int d = 0; d < folderCount; ++d) {
        const std::string folderPath = target + "/folder " + std::to_string(d);
        std::vector<TreeNode> files;
        std::uint64_t folderSize = 0;
        for (int f = 0; f < filesPerFolder; ++f) {
            const std::string name = "file " + std::to_string(f) + ".dat";
            const auto size = static_cast<std::uint64_t>(1000 + (d * 7919 + f * 104729) % 1'000'000);
            folderSize += size;
            files.push_back(node(name, folderPath + "/" + name, NodeKind::file, size));
        }
        TreeNode folder = node("folder " + std::to_string(d), folderPath, NodeKind::dir, folderSize);
        folder.childCount = static_cast<std::int64_t>(files.size());
        folder.children = TreeNodeList{std::move(files)};
        result.totalSize += folderSize;
        folders.push_back(std::move(folder));
    }
    TreeNode root =
        node(std::filesystem::path{target}.filename().string(), target, NodeKind::dir, result.totalSize);
    root.childCount = static_cast<std::int64_t>(folders.size());
    root.children = TreeNodeList{std::move(folders)};
    for (int i = 0; i < 500 && i < folderCount * filesPerFolder; ++i) {
        const TreeNode& file = root.childSpan()[static_cast<std::size_t>(i % folderCount)]
                                   .childSpan()[static_cast<std::size_t>(i / folderCount)];
        FileEntry entry;
        entry.name = file.name;
        entry.path = file.path;
        entry.size = file.size;
        result.largestFiles.push_back(entry);
    }
    result.targetPath = target;
    result.totalAllocated = result.totalSize;
    result.totalFiles = static_cast<std::uint64_t>(folderCount) * static_cast<std::uint64_t>(filesPerFolder);
    result.totalDirs = static_cast<std::uint64_t>(folderCount) + 1;
    result.root = std::move(root);
    return result;
}

// Hands the store the prepared result as a finished scan.
class PreparedScanner final : public ScannerService {
public:
    explicit PreparedScanner(ScanResult prepared)
        : prepared_(std::move(prepared)) {}
    ScanResult scan(const std::string& scanId, const std::string&, const ScanOptions&,
                    const ProgressCallback&, const SnapshotCallback&, std::stop_token) override {
        ScanResult result = prepared_;
        result.scanId = scanId;
        return result;
    }
    void pauseScan() override {}
    void resumeScan() override {}
    void cancelScan() override {}

private:
    ScanResult prepared_;
};
// A store holding the million-entry result, made once.
struct Fixture {
    std::filesystem::path folder;
    std::size_t treeBytes = 0;
    std::unique_ptr<ScanStore> store;

    Fixture() {
        folder =
            std::filesystem::temp_directory_path() / ("sorvane-bench-browser-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "scanned");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString((folder / "settings").string()));
        const std::size_t before = heapInUse();
        ScanResult prepared = makeResult((folder / "scanned").string());
        treeBytes = heapInUse() - before;

        AppDependencies dependencies = bench::quietDependencies(folder / "history");
        dependencies.scanner = std::make_shared<PreparedScanner>(std::move(prepared));
        store = std::make_unique<ScanStore>(dependencies);
        store->startScan((folder / "scanned").string(), AppSection::trash);
        // The task ends once the result is saved, so no save competes with what is measured.
        while (store->scanTask() || !store->result()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    ~Fixture() {
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

std::unique_ptr<Fixture> made;

Fixture& fixture() {
    if (!made) {
        made = std::make_unique<Fixture>();
    }
    return *made;
}

// Runs `change` and the events it causes until `shown()` holds; returns the GUI thread's share.
template <class Change, class Shown> Clock::duration guiTime(Change change, Shown shown, double& wallMs) {
    TimingApplication& app = application();
    app.busy = {};
    const auto start = Clock::now();
    ++app.depth;
    change();
    --app.depth;
    const auto called = Clock::now() - start;
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } while (!shown());
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return called + app.busy;
}

void report(benchmark::State& state, Clock::duration time) {
    state.SetIterationTime(std::chrono::duration<double>(time).count());
}

std::unique_ptr<ScanResultsView> shownBrowser() {
    auto view = std::make_unique<ScanResultsView>(*fixture().store);
    view->resize(1600, 1000);
    view->show();
    QCoreApplication::processEvents();
    return view;
}

void BM_FirstDisplay(benchmark::State& state) {
    Fixture& f = fixture();
    double wall = 0;
    for (auto _ : state) {
        std::unique_ptr<ScanResultsView> view;
        const std::size_t before = heapInUse();
        report(state, guiTime(
                          [&] {
                              view = std::make_unique<ScanResultsView>(*f.store);
                              view->resize(1600, 1000);
                              view->show();
                          },
                          [] { return true; }, wall));
        state.counters["browser_heap_MB"] = static_cast<double>(heapInUse() - before) / 1e6;
    }
    state.counters["tree_heap_MB"] = static_cast<double>(f.treeBytes) / 1e6;
}
BENCHMARK(BM_FirstDisplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(bench::minimumTime<2>);

void BM_FocusChange(benchmark::State& state) {
    Fixture& f = fixture();
    auto view = shownBrowser();
    const TreeNode& root = f.store->result()->root;
    const TreeNode last = root.childSpan().back();
    const TreeNode first = root.childSpan().front();
    bool toLast = true;
    double wall = 0;
    for (auto _ : state) {
        const TreeNode& target = toLast ? last : first;
        toLast = !toLast;
        report(state, guiTime([&] { f.store->setFocusedNode(target); }, [] { return true; }, wall));
    }
}
BENCHMARK(BM_FocusChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(bench::minimumTime<2>);

void BM_FilterKeystroke(benchmark::State& state) {
    Fixture& f = fixture();
    auto view = shownBrowser();
    const std::size_t before = heapInUse();
    // Typing "file 12" and taking the last letter back, in turn.
    bool longer = true;
    double wall = 0;
    double wallTotal = 0;
    for (auto _ : state) {
        ScanFilter filter{longer ? "file 12" : "file 1"};
        longer = !longer;
        report(state,
               guiTime([&] { f.store->setFilter(filter); }, [&] { return !view->isFiltering(); }, wall));
        wallTotal += wall;
    }
    state.counters["wall_ms"] = wallTotal / static_cast<double>(state.iterations());
    state.counters["browser_heap_MB"] = static_cast<double>(heapInUse() - before) / 1e6;
    f.store->setFilter(ScanFilter{});
}
BENCHMARK(BM_FilterKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(bench::minimumTime<2>);

void BM_ModeSwitch(benchmark::State& state) {
    auto view = shownBrowser();
    bool toTree = true;
    double wall = 0;
    for (auto _ : state) {
        const ResultsMode mode = toTree ? ResultsMode::tree : ResultsMode::largest;
        toTree = !toTree;
        report(state, guiTime([&] { view->setChartMode(mode); }, [] { return true; }, wall));
    }
}
BENCHMARK(BM_ModeSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(bench::minimumTime<2>);

} // namespace
} // namespace sorvane

int main(int argc, char** argv) {
    int appArgc = 1;
    char name[] = "bench_browser";
    char* appArgv[] = {name, nullptr};
    sorvane::TimingApplication app{appArgc, appArgv};
    sorvane::theApplication = &app;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sorvane::made.reset(); // the store and its workers go before the application
    return 0;
}
