// The Analyzer's grouping of a scan's 500 largest files into items, run on every drawing of the
// screen (target: under 1 ms). The list mixes Docker, Android, simulator and model files with
// ordinary ones, in the scan's largest-first order, with a few repeated paths.
#include <sorvane/views/analyzer/AnalyzerItem.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace sorvane;

std::vector<FileEntry> largestFiles(std::size_t count) {
    constexpr std::array<std::string_view, 8> folders{
        "/home/user/.docker/desktop/vms/0/data/",
        "/home/user/.android/avd/Pixel_7.avd/",
        "/home/user/Android/Sdk/system-images/android-34/",
        "/home/user/Library/Developer/CoreSimulator/Volumes/iOS/",
        "/home/user/models/",
        "/home/user/Videos/Holidays 2024/",
        "/home/user/Projects/site/node_modules/.cache/",
        "/home/user/.local/share/Steam/steamapps/common/Game/",
    };
    constexpr std::array<std::string_view, 8> names{
        "Docker.raw", "userdata-qemu.img", "system.img", "UC_SIRI_", "Llama-3-8B-Instruct-Q4.gguf",
        "clip.MOV",   "pack.bin",          "Data.pak"};
    std::mt19937_64 random{7};
    std::uniform_int_distribution<std::size_t> pick{0, folders.size() - 1};
    std::vector<FileEntry> files;
    std::uint64_t size = 40'000'000'000;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t kind = pick(random);
        FileEntry entry;
        entry.name = std::string{names[kind]} + (kind == 0 ? "" : std::to_string(i));
        entry.path = std::string{folders[kind]} + entry.name;
        if (i % 50 == 49) {
            entry = files[i / 2]; // a stale list may repeat a path
        }
        entry.size = size;
        entry.allocated = size;
        files.push_back(std::move(entry));
        size -= size / 64;
    }
    return files;
}

void BM_AnalyzerItems(benchmark::State& state) {
    const auto files = largestFiles(static_cast<std::size_t>(state.range(0)));
    const std::uint64_t total = 900'000'000'000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AnalyzerItem::items(files, total));
    }
}
BENCHMARK(BM_AnalyzerItems)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
