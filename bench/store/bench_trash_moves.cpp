// How long the GUI thread is held while the store moves its deletion queue to the Trash: 5,000 queued
// files in the home's Trash, and one queued folder of 100,000 files on a second file system (its own
// Trash folder there). Reports the time inside the store's call, the longest single GUI-thread task
// until the report is shown, and the time until then.
//
// SORVANE_BENCH_OTHER_FS names a writable folder on another file system (a mounted ext4 image, say;
// not a tmpfs, on which GIO refuses to trash); else the folder case runs on the home's file system and
// says so in its label.

#include "../TimingApplication.h"
#include "../BenchSmoke.h"
#include "../TemporaryHome.h"
#include "QuietDependencies.h"

#include <QCoreApplication>
#include <QSettings>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sorvane/core/FileIdentity.h>
#include <sorvane/store/ScanStore.h>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace sorvane {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

const int queuedFiles = bench::sized(5000, 5);
const int folderFiles = bench::sized(100'000, 5);

const fs::path& home() {
    return bench::temporaryHome();
}

using TimingApplication = bench::TimingApplication<QCoreApplication>;

TimingApplication& application() {
    static int argc = 1;
    static char name[] = "bench_trash_moves";
    static char* argv[] = {name, nullptr};
    static TimingApplication app{argc, argv};
    return app;
}

std::unique_ptr<ScanStore> makeStore() {
    const fs::path state = home() / "state";
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString((state / "settings").string()));
    return std::make_unique<ScanStore>(bench::quietDependencies(state / "ScanHistory"));
}

void writeFiles(const fs::path& folder, int count) {
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i) {
        const std::string path = (folder / ("file " + std::to_string(i) + ".log")).string();
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) {
            throw std::runtime_error("cannot create " + path);
        }
        (void)::write(fd, "x", 1);
        ::close(fd);
    }
}

// The item as a screen queues it, with the node its path names now.
DeletionQueueItem queued(const fs::path& path, NodeKind kind) {
    DeletionQueueItem item{path.string(), path.filename().string(), 1, 1, FileCategory::other, kind, {}};
    item.identity = FileIdentity::at(path.string());
    return item;
}

// What one move cost the GUI thread, in milliseconds.
struct Timing {
    double call = 0;    // inside the store's call
    double longest = 0; // the longest single task, the call included (in the window it runs in a click)
    double report = 0;  // until the report is shown
};

double ms(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Sums the moves of a benchmark and reports them per move.
struct Timings {
    Timing sum;
    int moves = 0;
    void add(const Timing& one) {
        sum.call += one.call;
        sum.longest = std::max(sum.longest, one.longest);
        sum.report += one.report;
        ++moves;
    }
    void report(benchmark::State& state) const {
        const double n = std::max(moves, 1);
        state.counters["call_ms"] = sum.call / n;
        state.counters["longest_gui_task_ms"] = sum.longest;
        state.counters["until_report_ms"] = sum.report / n;
    }
};

// Moves the queue as the review sheet does and times the GUI thread until the report is there.
// Called and returns with the timing paused.
std::optional<Timing> moveAndTime(benchmark::State& state, ScanStore& store, DeletionQueue queue) {
    TimingApplication& app = application();
    store.setDeletionQueueMessage(std::nullopt);
    store.setDeletionQueue(std::move(queue));
    QCoreApplication::processEvents();
    app.longest = {};
    state.ResumeTiming();
    const auto started = Clock::now();
    store.moveDeletionQueueToTrash();
    const auto returned = Clock::now();
    while (!store.deletionQueueMessage()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    const auto reported = Clock::now();
    state.PauseTiming();
    if (!store.deletionQueue().items().empty()) {
        state.SkipWithError(store.deletionQueueMessage()->c_str());
        return std::nullopt;
    }
    return Timing{ms(returned - started), std::max(ms(app.longest), ms(returned - started)),
                  ms(reported - started)};
}

void BM_MoveQueuedFiles(benchmark::State& state) {
    application();
    const auto store = makeStore();
    int round = 0;
    Timings timings;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = home() / "items" / std::to_string(round++);
        writeFiles(folder, queuedFiles);
        std::vector<DeletionQueueItem> items;
        for (const auto& entry : fs::directory_iterator{folder}) {
            items.push_back(queued(entry.path(), NodeKind::file));
        }
        const auto timing = moveAndTime(state, *store, DeletionQueue{std::move(items)});
        if (!timing) {
            break;
        }
        timings.add(*timing);
        fs::remove_all(home() / "data" / "Trash");
        state.ResumeTiming();
    }
    timings.report(state);
    state.counters["files"] = queuedFiles;
}

dev_t deviceOf(const fs::path& path) {
    struct stat facts {};
    return ::stat(path.c_str(), &facts) == 0 ? facts.st_dev : 0;
}

fs::path otherFileSystem() {
    if (const char* named = std::getenv("SORVANE_BENCH_OTHER_FS"); named != nullptr && *named != '\0') {
        return named;
    }
    return home();
}

void BM_MoveFolderOnOtherFileSystem(benchmark::State& state) {
    application();
    const auto store = makeStore();
    const fs::path place = otherFileSystem();
    state.SetLabel(deviceOf(place) != deviceOf(home()) ? "other file system" : "home's file system");
    const fs::path topTrash = place / (".Trash-" + std::to_string(::getuid()));
    const bool ownTrash = !fs::exists(topTrash);
    int round = 0;
    Timings timings;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder =
            place / ("sorvane-bench-folder-" + std::to_string(::getpid()) + "-" + std::to_string(round++));
        writeFiles(folder, folderFiles);
        const auto timing = moveAndTime(state, *store, DeletionQueue{{queued(folder, NodeKind::dir)}});
        if (!timing) {
            break;
        }
        timings.add(*timing);
        if (ownTrash) {
            fs::remove_all(topTrash); // keeps the other file system from filling up with rounds
        }
        state.ResumeTiming();
    }
    // The Trash this run made on the other file system goes with it; an earlier one stays.
    std::error_code ignored;
    if (ownTrash) {
        fs::remove_all(topTrash, ignored);
    }
    fs::remove_all(home() / "data" / "Trash", ignored);

    timings.report(state);
    state.counters["files"] = folderFiles;
}

BENCHMARK(BM_MoveQueuedFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::iterations(3));
BENCHMARK(BM_MoveFolderOnOtherFileSystem)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::iterations(3));

} // namespace
} // namespace sorvane

int main(int argc, char** argv) {
    return sorvane::bench::runInTemporaryHome(argc, argv);
}
