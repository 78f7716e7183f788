// Paint time of the charts at 1600 by 1000 (target: a frame within 16 ms, a hover within 4 ms): the
// treemap of a folder of 10,000 children and the sunburst of a focus whose four levels below hold
// 200,000 nodes. A frame is timed from a new value of the focus (the layout cold) to the chart on the
// window; a hover from a pointer move to the card repainted in its new place. Offscreen.
#include "../BenchSmoke.h"

#include <sorvane/views/charts/SunburstChartView.h>
#include <sorvane/views/charts/TreemapChartView.h>
#include <sorvane/views/kit/SymbolIcons.h>

#include <QApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace sorvane;

constexpr QSize frameSize{1600, 1000};

// Sizes spread over six orders of magnitude, as in a real home folder.
std::uint64_t randomSize(std::mt19937_64& random) {
    std::uniform_real_distribution<double> exponent{3, 9};
    return static_cast<std::uint64_t>(std::pow(10.0, exponent(random)));
}

FileCategory randomCategory(std::mt19937_64& random) {
    const auto categories = allCases<FileCategory>();
    return categories[std::uniform_int_distribution<std::size_t>{0, categories.size() - 1}(random)];
}

TreeNode makeNode(const std::string& parent, std::string name, std::vector<TreeNode> children,
                  std::mt19937_64& random) {
    TreeNode node;
    node.path = parent + "/" + name;
    node.name = std::move(name);
    node.category = randomCategory(random);
    if (children.empty()) {
        node.size = randomSize(random);
    } else {
        node.kind = NodeKind::dir;
        for (const TreeNode& child : children) {
            node.size += child.size;
        }
        node.children = TreeNodeList{std::move(children)};
    }
    node.allocated = node.size;
    return node;
}

// Built afresh each time, so that two trees of one folder share no storage: the chart then lays
// out again, as it does for each new value of a scan.
TreeNode wideFolder(std::size_t childCount) {
    std::mt19937_64 random{11};
    std::vector<TreeNode> children;
    children.reserve(childCount);
    for (std::size_t index = 0; index < childCount; ++index) {
        children.push_back(makeNode("/home/u/wide", "file-" + std::to_string(index) + ".bin", {}, random));
    }
    return makeNode("/home/u", "wide", std::move(children), random);
}

// Four levels of `fanOut` below the focus: 20, 400, 8,000 and 192,000 nodes with the defaults.
TreeNode deepFolder(std::array<std::size_t, 4> fanOut) {
    std::mt19937_64 random{13};
    const auto level = [&](auto& self, const std::string& path, std::size_t depth) -> std::vector<TreeNode> {
        std::vector<TreeNode> nodes;
        for (std::size_t index = 0; index < fanOut[depth]; ++index) {
            const std::string name = "n" + std::to_string(index);
            nodes.push_back(makeNode(path, name,
                                     depth + 1 < fanOut.size() ? self(self, path + "/" + name, depth + 1)
                                                               : std::vector<TreeNode>{},
                                     random));
        }
        return nodes;
    };
    return makeNode("/home/u", "deep", level(level, "/home/u/deep", 0), random);
}

// Counts the chart's paints, so a benchmark that painted nothing reports an error instead of a time.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

template <class Chart> struct Stage {
    Chart chart;
    PaintCounter counter;

    explicit Stage(const TreeNode& root) {
        chart.setRoot(root);
        chart.resize(frameSize);
        chart.installEventFilter(&counter);
        chart.show();
        QCoreApplication::processEvents();
        counter.paints = 0;
    }

    void expectPaints(benchmark::State& state, int expected) const {
        if (counter.paints < expected) {
            state.SkipWithError("the chart was not repainted");
        }
    }
};

void move(QWidget& chart, QPointF point) {
    QMouseEvent event{QEvent::MouseMove, point,        chart.mapToGlobal(point),
                      Qt::NoButton,      Qt::NoButton, Qt::NoModifier};
    QCoreApplication::sendEvent(&chart, &event);
}

std::size_t shapes(TreemapChartView& chart) {
    return chart.tiles().size();
}
std::size_t shapes(SunburstChartView& chart) {
    return chart.segments().size();
}

template <class Chart> void frame(benchmark::State& state, const TreeNode& first, const TreeNode& second) {
    Stage<Chart> stage{first};
    int frames = 0;
    for (auto _ : state) {
        stage.chart.setRoot(frames % 2 == 0 ? second : first);
        stage.chart.repaint();
        ++frames;
    }
    stage.expectPaints(state, frames);
    state.counters["shapes"] = static_cast<double>(shapes(stage.chart));
}

template <class Chart> void hover(benchmark::State& state, const TreeNode& root, QPointF a, QPointF b) {
    Stage<Chart> stage{root};
    move(stage.chart, a);
    QCoreApplication::processEvents();
    stage.counter.paints = 0;
    int moves = 0;
    for (auto _ : state) {
        move(stage.chart, moves % 2 == 0 ? b : a);
        QCoreApplication::processEvents(); // paints what the move marked, and only that
        ++moves;
    }
    stage.expectPaints(state, moves);
}

std::size_t wideCount() {
    return bench::sized<std::size_t>(10'000, 50);
}
std::array<std::size_t, 4> deepFanOut() {
    return bench::smoke() ? std::array<std::size_t, 4>{3, 3, 3, 3}
                          : std::array<std::size_t, 4>{20, 20, 20, 24};
}

void BM_TreemapFrame(benchmark::State& state) {
    frame<TreemapChartView>(state, wideFolder(wideCount()), wideFolder(wideCount()));
}
void BM_TreemapHover(benchmark::State& state) {
    hover<TreemapChartView>(state, wideFolder(wideCount()), {400, 300}, {1200, 700});
}
void BM_SunburstFrame(benchmark::State& state) {
    frame<SunburstChartView>(state, deepFolder(deepFanOut()), deepFolder(deepFanOut()));
}
void BM_SunburstHover(benchmark::State& state) {
    hover<SunburstChartView>(state, deepFolder(deepFanOut()), {800, 500}, {800, 350}); // centre, first ring
}

BENCHMARK(BM_TreemapFrame)->Unit(benchmark::kMillisecond)->Apply(bench::minimumTime<2>);
BENCHMARK(BM_TreemapHover)->Unit(benchmark::kMillisecond)->Apply(bench::minimumTime<1>);
BENCHMARK(BM_SunburstFrame)->Unit(benchmark::kMillisecond)->Apply(bench::minimumTime<2>);
BENCHMARK(BM_SunburstHover)->Unit(benchmark::kMillisecond)->Apply(bench::minimumTime<1>);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application{argc, argv};
    QApplication::setStyle(QStringLiteral("Fusion"));
    SymbolIcons::installWindowTheme();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
