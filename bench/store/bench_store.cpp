// The store while the real scanner helper walks a 300,000-entry tree: the scan time through the store
// against the helper alone (until the result is shown, and until it is saved and compared), and the
// longest time the GUI thread spent on one posted task.
//
// Needs the helper: DISK_SCANNER_RUST_BIN, or scanner/sorvane-scanner of this build tree.
// SORVANE_BENCH_TREE names a folder to reuse for the tree (built there once); else a temporary one.

#include "../TimingApplication.h"
#include "../BenchSmoke.h"
#include "StoreBenchSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSettings>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sorvane/services/RustScannerClient.h>
#include <sorvane/services/ScannerProcessController.h>
#include <sorvane/store/ScanStore.h>
#include <stdexcept>
#include <unistd.h>

namespace sorvane {
namespace {

using Clock = std::chrono::steady_clock;

using TimingApplication = bench::TimingApplication<QCoreApplication>;

TimingApplication& application() {
    static int argc = 1;
    static char name[] = "bench_store";
    static char* argv[] = {name, nullptr};
    static TimingApplication app{argc, argv};
    return app;
}

void BM_HelperAlone(benchmark::State& state) {
    if (!helperAvailable(state)) {
        return;
    }
    const std::string target = tree().string();
    RustScannerClient client{std::make_shared<ScannerProcessController>()};
    for (auto _ : state) {
        const ScanResult result = client.scan(
            "BENCH", target, ScanOptions::defaults(), [](const ScanProgress&) {}, [](const ScanResult&) {},
            {});
        benchmark::DoNotOptimize(result.totalFiles);
    }
}

void BM_ScanThroughStore(benchmark::State& state) {
    if (!helperAvailable(state)) {
        return;
    }
    TimingApplication& app = application();
    const std::string target = tree().string();
    const auto history =
        std::filesystem::temp_directory_path() / ("sorvane-bench-history-" + std::to_string(::getpid()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString((history / "settings").string()));

    ScanStore store{bench::quietDependencies(history)};

    Clock::duration longest{};
    Clock::duration untilShown{};
    std::uint64_t events = 0;
    std::uint64_t files = 0;
    for (auto _ : state) {
        QEventLoop loop;
        const auto finished = QObject::connect(&store, &ScanStore::stateChanged, &loop, [&] {
            if (store.state().phase() != ScanStore::State::Phase::scanning) {
                loop.quit();
            }
        });
        // The scan proper ends when its final result is on screen; saving and comparing follow.
        Clock::time_point shown{};
        const auto resultShown = QObject::connect(&store, &ScanStore::resultChanged, &loop, [&] {
            if (store.result() && store.result()->root.isComplete && shown == Clock::time_point{}) {
                shown = Clock::now();
            }
        });
        app.longest = {};
        app.events = 0;
        const auto started = Clock::now();
        store.startScan(target, AppSection::analyzer);
        loop.exec();
        QObject::disconnect(finished);
        QObject::disconnect(resultShown);
        untilShown += shown - started;
        if (store.state() != ScanStore::State::finished()) {
            state.SkipWithError(store.state().message().c_str());
            break;
        }
        longest = std::max(longest, app.longest);
        events += app.events;
        files = store.result()->totalFiles;
    }
    state.counters["longest_gui_task_ms"] = std::chrono::duration<double, std::milli>(longest).count();
    state.counters["gui_events_per_scan"] =
        benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
    state.counters["result_shown_ms"] = benchmark::Counter(
        std::chrono::duration<double, std::milli>(untilShown).count(), benchmark::Counter::kAvgIterations);
    state.counters["files"] = static_cast<double>(files);
    std::error_code ignored;
    std::filesystem::remove_all(history, ignored);
}

BENCHMARK(BM_HelperAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(bench::minimumTime<3>);
BENCHMARK(BM_ScanThroughStore)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(bench::minimumTime<3>);

} // namespace
} // namespace sorvane

BENCHMARK_MAIN();
