// The Analyzer screen while the real scanner helper walks a 300,000-entry tree: the GUI-thread time of
// each drawing of the screen after a partial tree or the result arrives (target: under 16 ms each), as
// the thread's CPU time and as wall time, and the longest GUI-thread event of the whole scan. Runs
// offscreen.
//
// Needs the helper: DISK_SCANNER_RUST_BIN. SORVANE_BENCH_TREE names a folder to reuse for the tree.

#include "../TimingApplication.h"
#include "../store/StoreBenchSupport.h"

#include <QApplication>
#include <QEventLoop>
#include <QSettings>
#include <algorithm>
#include <ctime>
#include <chrono>
#include <sorvane/views/analyzer/AnalyzerView.h>

namespace sorvane {
namespace {

using Clock = std::chrono::steady_clock;

using TimingApplication = bench::TimingApplication<QApplication>;

// Made by main, so that it goes before Qt's own statics at exit.
TimingApplication* timingApplication = nullptr;

// The GUI thread's own CPU time: the wall time of a drawing also counts the waits for a core while the
// helper's threads walk the disk on every one of them.
double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

void BM_AnalyzerFollowsAStreamingScan(benchmark::State& state) {
    if (!helperAvailable(state)) {
        return;
    }
    TimingApplication& app = *timingApplication;
    const std::string target = tree().string();
    const auto history =
        std::filesystem::temp_directory_path() / ("sorvane-bench-analyzer-" + std::to_string(::getpid()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString((history / "settings").string()));
    ScanStore store{bench::quietDependencies(history)};
    AnalyzerView view{store, [](ScanStore&) { return new QWidget; }};
    view.resize(1440, 900);
    view.show();

    // One scan first, untimed: the first drawing loads fonts and icons once for the whole program.
    const auto scanToEnd = [&] {
        QEventLoop loop;
        const auto finished = QObject::connect(&store, &ScanStore::stateChanged, &loop, [&] {
            if (store.state().phase() != ScanStore::State::Phase::scanning) {
                loop.quit();
            }
        });
        store.startScan(target, AppSection::analyzer);
        loop.exec();
        QObject::disconnect(finished);
    };
    scanToEnd();

    Clock::duration longestDrawing{};
    double longestCpu = 0;
    double allCpu = 0;
    Clock::duration allDrawings{};
    std::uint64_t drawings = 0;
    Clock::duration longestEvent{};
    // Draws at once on each new tree, timed, instead of on the screen's next turn of the event loop.
    QObject::connect(&store, &ScanStore::resultChanged, &view, [&] {
        const auto start = Clock::now();
        const double cpuStart = threadCpuMilliseconds();
        view.evaluate();
        view.repaint();
        const auto took = Clock::now() - start;
        const double cpu = threadCpuMilliseconds() - cpuStart;
        longestDrawing = std::max(longestDrawing, took);
        allDrawings += took;
        longestCpu = std::max(longestCpu, cpu);
        allCpu += cpu;
        ++drawings;
    });
    for (auto _ : state) {
        app.longest = {};
        scanToEnd();
        if (store.state() != ScanStore::State::finished()) {
            state.SkipWithError(store.state().message().c_str());
            break;
        }
        longestEvent = std::max(longestEvent, app.longest);
    }
    state.counters["longest_drawing_ms"] = milliseconds(longestDrawing);
    state.counters["mean_drawing_ms"] =
        drawings > 0 ? milliseconds(allDrawings) / static_cast<double>(drawings) : 0;
    state.counters["longest_drawing_cpu_ms"] = longestCpu;
    state.counters["mean_drawing_cpu_ms"] = drawings > 0 ? allCpu / static_cast<double>(drawings) : 0;
    state.counters["drawings"] = static_cast<double>(drawings);
    state.counters["longest_gui_event_ms"] = milliseconds(longestEvent);
    std::error_code ignored;
    std::filesystem::remove_all(history, ignored);
}

// One drawing of the finished scan's screen with nothing else running: the screen's own cost.
void BM_AnalyzerDrawsTheResult(benchmark::State& state) {
    if (!helperAvailable(state)) {
        return;
    }
    const auto history =
        std::filesystem::temp_directory_path() / ("sorvane-bench-analyzer-" + std::to_string(::getpid()));
    ScanStore store{bench::quietDependencies(history)};
    AnalyzerView view{store, [](ScanStore&) { return new QWidget; }};
    view.resize(1440, 900);
    view.show();
    QEventLoop loop;
    QObject::connect(&store, &ScanStore::stateChanged, &loop, [&] {
        if (store.state().phase() != ScanStore::State::Phase::scanning) {
            loop.quit();
        }
    });
    store.startScan(tree().string(), AppSection::analyzer);
    loop.exec();
    for (auto _ : state) {
        view.evaluate();
        view.repaint();
    }
    std::error_code ignored;
    std::filesystem::remove_all(history, ignored);
}

BENCHMARK(BM_AnalyzerDrawsTheResult)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(50));
BENCHMARK(BM_AnalyzerFollowsAStreamingScan)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(3));

} // namespace
} // namespace sorvane

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    sorvane::TimingApplication app{argc, argv};
    sorvane::timingApplication = &app;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
