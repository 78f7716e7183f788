// Moving N duplicate copies to a real Trash in a temporary home, one at a time as the store's move
// does (each checked against the node that was seen, then moved): the rate must not fall as the Trash
// fills, so 60,000 copies move in under a minute. Copies either all share one name, in folders of
// their own (the usual shape of duplicates, and the worst for finding a free name in the Trash), or
// each have their own name. Counters: moves per second over the whole run, and over its last tenth.

#include "../BenchSmoke.h"
#include "../TemporaryHome.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sorvane/core/FileIdentity.h>
#include <sorvane/services/FileActions.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace sorvane {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path& home() {
    return bench::temporaryHome();
}

void writeFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw std::runtime_error("cannot create " + path.string());
    }
    (void)::write(fd, "copy", 4);
    ::close(fd);
}

enum class Names { shared, distinct };

// `count` copies with what the user saw of each: one to a folder when they share their name, else
// 100 to a folder.
std::vector<std::pair<std::string, FileIdentity>> writeCopies(const fs::path& root, std::int64_t count,
                                                              Names names) {
    std::vector<std::pair<std::string, FileIdentity>> copies;
    copies.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t perFolder = names == Names::shared ? 1 : 100;
        const fs::path folder = root / ("folder " + std::to_string(i / perFolder));
        if (i % perFolder == 0) {
            fs::create_directories(folder);
        }
        const fs::path copy = folder / (names == Names::shared ? std::string{"IMG_0001.jpg"}
                                                               : "IMG_" + std::to_string(i) + ".jpg");
        writeFile(copy);
        copies.emplace_back(copy.string(), FileIdentity::at(copy.string()).value());
    }
    return copies;
}

void BM_MoveCopiesToTrash(benchmark::State& state, Names names) {
    const std::int64_t count = state.range(0);
    double seconds = 0;
    double lastTenthSeconds = 0;
    double lastTenthMoves = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path root = home() / "items" / std::to_string(round++);
        const auto copies = writeCopies(root, count, names);
        const std::size_t lastTenth = copies.size() - copies.size() / 10;
        state.ResumeTiming();
        const auto started = Clock::now();
        auto tenthStarted = started;
        for (std::size_t i = 0; i < copies.size(); ++i) {
            if (i == lastTenth) {
                tenthStarted = Clock::now();
            }
            if (!FileActions::moveToTrash(copies[i].first, copies[i].second)) {
                state.SkipWithError("a copy did not land in the home's Trash");
                return;
            }
        }
        const auto ended = Clock::now();
        state.PauseTiming();
        seconds += std::chrono::duration<double>(ended - started).count();
        lastTenthMoves += static_cast<double>(copies.size() - lastTenth);
        lastTenthSeconds += std::chrono::duration<double>(ended - tenthStarted).count();
        fs::remove_all(root);
        fs::remove_all(home() / "data" / "Trash");
        state.ResumeTiming();
    }
    state.counters["moves_per_s"] =
        static_cast<double>(count) * static_cast<double>(state.iterations()) / seconds;
    state.counters["last_tenth_moves_per_s"] = lastTenthMoves / lastTenthSeconds;
}

void copyCounts(benchmark::internal::Benchmark* timed) {
    for (const std::int64_t count :
         bench::smoke() ? std::vector<std::int64_t>{20} : std::vector<std::int64_t>{5000, 20'000, 60'000}) {
        timed->Arg(count);
    }
    timed->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_CAPTURE(BM_MoveCopiesToTrash, sharedName, Names::shared)->Apply(copyCounts);
BENCHMARK_CAPTURE(BM_MoveCopiesToTrash, distinctNames, Names::distinct)->Apply(copyCounts);

} // namespace
} // namespace sorvane

int main(int argc, char** argv) {
    return sorvane::bench::runInTemporaryHome(argc, argv);
}
