// The Analyzer screen while the real scanner helper walks a 300,000-entry tree: the GUI-thread time of
// each drawing of the screen after a partial tree or the result arrives (target: under 16 ms each), and
// the longest GUI-thread event of the whole scan. Runs offscreen.
//
// Needs the helper: DISK_SCANNER_RUST_BIN. SORVANE_BENCH_TREE names a folder to reuse for the tree.

#include "../store/StoreBenchSupport.h"

#include <QApplication>
#include <QEventLoop>
#include <QSettings>
#include <algorithm>
#include <chrono>
#include <sorvane/views/analyzer/AnalyzerView.h>

namespace sorvane {
namespace {

using Clock = std::chrono::steady_clock;

// Times every event the GUI thread delivers.
class TimingApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        const auto start = Clock::now();
        const bool handled = QApplication::notify(receiver, event);
        longest = std::max(longest, Clock::now() - start);
        return handled;
    }
    Clock::duration longest{};
};

TimingApplication& application() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_analyzer_screen";
    static char* argv[] = {name, nullptr};
    static TimingApplication app{argc, argv};
    return app;
}

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

void BM_AnalyzerFollowsAStreamingScan(benchmark::State& state) {
    if (!helperAvailable(state)) {
        return;
    }
    TimingApplication& app = application();
    const std::string target = tree().string();
    const auto history =
        std::filesystem::temp_directory_path() / ("sorvane-bench-analyzer-" + std::to_string(::getpid()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString((history / "settings").string()));
    ScanStore store{realScannerDependencies(history)};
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
    Clock::duration allDrawings{};
    std::uint64_t drawings = 0;
    Clock::duration longestEvent{};
    // Draws at once on each new tree, timed, instead of on the screen's next turn of the event loop.
    QObject::connect(&store, &ScanStore::resultChanged, &view, [&] {
        const auto start = Clock::now();
        view.evaluate();
        view.repaint();
        const auto took = Clock::now() - start;
        longestDrawing = std::max(longestDrawing, took);
        allDrawings += took;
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
    state.counters["drawings"] = static_cast<double>(drawings);
    state.counters["longest_gui_event_ms"] = milliseconds(longestEvent);
    std::error_code ignored;
    std::filesystem::remove_all(history, ignored);
}

BENCHMARK(BM_AnalyzerFollowsAStreamingScan)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(3));

} // namespace
} // namespace sorvane

BENCHMARK_MAIN();
