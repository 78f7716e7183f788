// The Duplicates screen over the duplicates of a tree of 300,000 files (four copies of a 75,000-file
// tree: 75,000 sets of four): the screen's first display with the result, choosing a set, changing a
// set's keeper, ticking a copy and changing the keeper policy for all sets. Each is GUI-thread time
// (the change, the screen's reaction and a paint), so the targets are 50 ms.

#include "BenchSmoke.h"
#include "store/QuietDependencies.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QListView>
#include <QSettings>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/old-large-and-duplicates/DuplicatesView.h>
#include <unistd.h>

namespace sorvane {
namespace {

const std::size_t setCount = bench::sized<std::size_t>(75'000, 40);
constexpr std::size_t copiesPerSet = 4;

// Four checkouts of one tree; a set's copies sit at the same place in each, and a few carry another
// name. Largest sets first, as the finder delivers them.
DuplicateScanResult fourCopiesOfATree() {
    static const char* const extensions[] = {"cpp", "h", "json", "png", "md", "txt", "pdf", ""};
    DuplicateScanResult result;
    result.roots = {"/bench/src"};
    result.groups.reserve(setCount);
    for (std::size_t s = 0; s < setCount; ++s) {
        char id[65];
        std::snprintf(id, sizeof id, "%064zx", s);
        DuplicateGroup group{id, 10'000'000 - s * 100, {}};
        const std::string extension = extensions[s % 8];
        const std::string relative = "module" + std::to_string(s / 200) + "/part" + std::to_string(s % 17) +
                                     "/file" + std::to_string(s) + (extension.empty() ? "" : "." + extension);
        for (std::size_t c = 0; c < copiesPerSet; ++c) {
            DuplicateFile file;
            file.path = "/bench/src/checkout" + std::to_string(c) + "/" + relative;
            if (c == 3 && s % 50 == 0) {
                file.path += ".orig";
            }
            file.size = group.size;
            file.allocated = group.size;
            file.isKeeper = c == 0;
            group.files.push_back(std::move(file));
        }
        result.groups.push_back(std::move(group));
    }
    return result;
}

// Hands over the prepared result at once.
class PreparedFinder final : public DuplicateFinderService {
public:
    DuplicateScanResult scan(const std::vector<std::string>&, const ProgressCallback&,
                             std::stop_token) override {
        return fourCopiesOfATree();
    }
};

// The store holding the result, built once by main() for all benchmarks (and destroyed by it before the
// application object: Qt's statics must outlive neither).
ScanStore* sharedStore = nullptr;

ScanStore& store() {
    return *sharedStore;
}

// A store that has applied the prepared result, as after a search.
std::unique_ptr<ScanStore> makeStore() {
    const auto folder =
        std::filesystem::temp_directory_path() / ("sorvane-bench-dupscreen-" + std::to_string(::getpid()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString((folder / "settings").string()));
    AppDependencies dependencies = bench::quietDependencies(folder / "history");
    dependencies.duplicateFinder = std::make_shared<PreparedFinder>();
    auto made = std::make_unique<ScanStore>(dependencies);
    made->startDuplicateScan({"/bench/src"});
    while (made->duplicateScanTask()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return made;
}

// Everything the GUI thread does for a change: the queued work, the deferred deletions and a paint.
void settle(QWidget& view) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    view.repaint();
}

std::unique_ptr<DuplicatesView> shownView() {
    auto view = std::make_unique<DuplicatesView>(store());
    view->resize(1440, 900);
    view->show();
    settle(*view);
    return view;
}

void BM_FirstDisplay(benchmark::State& state) {
    ScanStore& shared = store();
    for (auto _ : state) {
        auto view = std::make_unique<DuplicatesView>(shared);
        view->resize(1440, 900);
        view->show();
        settle(*view);
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    state.counters["sets"] = static_cast<double>(shared.duplicateResult()->groups.size());
}
BENCHMARK(BM_FirstDisplay)->Unit(benchmark::kMillisecond)->Apply(bench::minimumTime<1>);

void BM_ChooseSet(benchmark::State& state) {
    auto view = shownView();
    auto* list = view->findChild<QListView*>(QStringLiteral("duplicateSetList"));
    int row = 0;
    for (auto _ : state) {
        row = (row + 7) % list->model()->rowCount();
        Q_EMIT list->clicked(list->model()->index(row, 0));
        settle(*view);
    }
}
BENCHMARK(BM_ChooseSet)->Unit(benchmark::kMillisecond)->Apply(bench::minimumTime<1>);

// "Keep" on another copy of the shown set: the store rewrites the keepers and the selection.
void BM_ChangeKeeper(benchmark::State& state) {
    auto view = shownView();
    for (auto _ : state) {
        for (auto* keep : view->findChildren<QAbstractButton*>(QStringLiteral("keepCopy"))) {
            if (keep->isVisible() && !keep->text().startsWith(QChar{0x2713})) {
                keep->click();
                break;
            }
        }
        settle(*view);
    }
}
BENCHMARK(BM_ChangeKeeper)->Unit(benchmark::kMillisecond)->Apply(bench::minimumTime<1>);

void BM_TickCopy(benchmark::State& state) {
    auto view = shownView();
    for (auto _ : state) {
        auto boxes = view->findChildren<QCheckBox*>(QStringLiteral("trashCheckbox"));
        boxes.front()->click();
        settle(*view);
    }
}
BENCHMARK(BM_TickCopy)->Unit(benchmark::kMillisecond)->Apply(bench::minimumTime<1>);

// Alternates two policies, so every iteration re-chooses the keeper of every set.
void BM_PolicyChange(benchmark::State& state) {
    auto view = shownView();
    std::vector<QToolButton*> segments;
    for (auto* segment : view->findChildren<QToolButton*>(QStringLiteral("keeperPolicySegment"))) {
        if (segment->text() == QStringLiteral("Best name") ||
            segment->text() == QStringLiteral("Shortest path")) {
            segments.push_back(segment);
        }
    }
    std::size_t next = 1;
    for (auto _ : state) {
        segments[next]->click();
        next = 1 - next;
        settle(*view);
    }
}
BENCHMARK(BM_PolicyChange)->Unit(benchmark::kMillisecond)->Apply(bench::minimumTime<1>);

} // namespace
} // namespace sorvane

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app{argc, argv};
    auto store = sorvane::makeStore();
    sorvane::sharedStore = store.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sorvane::sharedStore = nullptr;
    return 0;
}
