// The Old & Large screen's derived values, recomputed on every drawing: `files` alone and `groups`
// (which computes `files` itself) over a largest-files list of 500 entries, as scans list today, and
// of 100,000 (targets: under 1 ms and under 50 ms). Paths spread over projects, library folders,
// application bundles, Flatpak folders and other disks; about a third of the files are recent and a
// few have no recorded time.
#include <sorvane/views/old-large-and-duplicates/OldFileSelection.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace {

using namespace sorvane;

constexpr std::uint64_t dayMs = 86'400'000;
const Date now = dateFromMilliseconds(1'766'350'000'000);

std::optional<ScanResult> scanWithLargestFiles(std::size_t count) {
    constexpr std::array<std::string_view, 8> places{"/home/user/Projects/", "/home/user/.local/share/",
                                                     "/home/user/.config/",  "/home/user/Library/Containers/",
                                                     "/home/user/.var/app/", "/opt/",
                                                     "/home/user/Videos/",   "/media/user/Disk/Archive/"};
    std::mt19937_64 random{11};
    std::uniform_int_distribution<std::size_t> place{0, places.size() - 1};
    std::uniform_int_distribution<int> folder{0, 199};
    std::uniform_int_distribution<std::uint64_t> ageDays{0, 1100};
    std::uniform_int_distribution<std::uint64_t> size{1'000'000, 40'000'000'000};
    ScanResult result;
    result.targetPath = "/home/user";
    result.largestFiles.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t p = place(random);
        FileEntry entry;
        entry.name = "file_" + std::to_string(i) + ".bin";
        std::string dir = std::string{places[p]} + "item" + std::to_string(folder(random));
        if (p == 5) {
            dir += ".app/Contents/Resources"; // /opt/itemN.app: a bundle outside the home folder
        }
        entry.path = dir + "/sub/" + entry.name;
        entry.size = size(random);
        entry.allocated = entry.size;
        entry.mtimeMs = i % 97 == 0 ? 0 : 1'766'350'000'000 - ageDays(random) * dayMs;
        result.largestFiles.push_back(std::move(entry));
    }
    return result;
}

void BM_OldFiles(benchmark::State& state) {
    const auto result = scanWithLargestFiles(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(OldFileSelection::files(result, 180, now));
    }
}
BENCHMARK(BM_OldFiles)->Arg(500)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_OldFileGroups(benchmark::State& state) {
    const auto result = scanWithLargestFiles(static_cast<std::size_t>(state.range(0)));
    const auto grouping = state.range(1) == 0 ? OldFileGrouping::byProject : OldFileGrouping::byFile;
    for (auto _ : state) {
        benchmark::DoNotOptimize(OldFileSelection::groups(result, 180, grouping, now, "/home/user"));
    }
}
BENCHMARK(BM_OldFileGroups)
    ->ArgsProduct({{500, 100'000}, {0, 1}})
    ->ArgNames({"files", "byFile"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
