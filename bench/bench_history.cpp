// Comparing two million-node scans, and saving and loading one through the scan history store.
#include <sorvane/core/ScanHistoryStore.h>
#include <sorvane/core/SnapshotComparator.h>

#include "BenchSmoke.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorvane {
namespace {

const std::size_t folderCount = bench::sized<std::size_t>(100'000, 100);
constexpr std::size_t filesPerFolder = 9;
constexpr std::size_t subfoldersPerFolder = 8;

// A million-node scan: 100,000 folders eight wide, nine files each. Every hundredth folder's files
// are larger when `changed` is set, so 1% of the folders (and their ancestors) grow.
ScanResult syntheticScan(const std::string& scanId, bool changed) {
    // Breadth-first numbering: a folder's parent always has a smaller number.
    std::vector<std::string> paths(folderCount);
    std::vector<std::vector<std::size_t>> subfolders(folderCount);
    paths[0] = "/home/bench/Documents";
    for (std::size_t i = 1; i < folderCount; ++i) {
        const std::size_t parent = (i - 1) / subfoldersPerFolder;
        paths[i] = paths[parent] + "/Project Folder " + std::to_string(i);
        subfolders[parent].push_back(i);
    }
    std::vector<TreeNode> built(folderCount);
    std::vector<FileEntry> largest;
    std::uint64_t files = 0;
    for (std::size_t i = folderCount; i-- > 0;) {
        std::vector<TreeNode> children;
        children.reserve(subfolders[i].size() + filesPerFolder);
        std::uint64_t size = 0;
        for (const std::size_t sub : subfolders[i]) {
            size += built[sub].size;
            children.push_back(std::move(built[sub]));
        }
        for (std::size_t f = 0; f < filesPerFolder; ++f) {
            const std::uint64_t fileSize = 4096 * (f + 1) + (changed && i % 100 == 0 ? 100'000 : 0);
            std::string name = "document-" + std::to_string(f) + ".pdf";
            std::string path = paths[i] + "/" + name;
            if (i % 1000 == 0 && f == 0 && largest.size() < 500) {
                largest.push_back(
                    {name, path, fileSize, fileSize, FileCategory::documents, 1, 1, 1, 0644, 501});
            }
            children.emplace_back(std::move(name), std::move(path), NodeKind::file, fileSize, fileSize,
                                  FileCategory::documents, 1'700'000'000'000, std::nullopt, std::nullopt,
                                  0100644, 501, true, false, std::nullopt, std::nullopt, std::nullopt,
                                  std::nullopt);
            size += fileSize;
            ++files;
        }
        const auto count = static_cast<std::int64_t>(children.size());
        built[i] = TreeNode{std::string{paths[i].substr(paths[i].rfind('/') + 1)},
                            paths[i],
                            NodeKind::dir,
                            size,
                            size,
                            FileCategory::other,
                            1'700'000'000'000,
                            std::nullopt,
                            std::nullopt,
                            040755,
                            501,
                            true,
                            false,
                            count,
                            TreeNodeList{std::move(children)},
                            std::nullopt,
                            std::nullopt};
    }
    ScanResult result;
    result.scanId = scanId;
    result.targetPath = paths[0];
    result.root = std::move(built[0]);
    result.totalSize = result.root.size;
    result.totalAllocated = result.root.allocated;
    result.totalFiles = files;
    result.totalDirs = folderCount;
    result.largestFiles = std::move(largest);
    result.scannedAt = 1'700'000'000'000;
    return result;
}

} // namespace
} // namespace sorvane

// Heap accounting for the memory figures: every allocation of the program passes through here.
namespace {
std::atomic<std::int64_t> heapInUse{0};
std::atomic<std::int64_t> heapPeak{0};

void* allocate(std::size_t size) {
    void* pointer = std::malloc(size == 0 ? 1 : size);
    if (pointer == nullptr) {
        throw std::bad_alloc{};
    }
    const auto now = heapInUse += static_cast<std::int64_t>(::malloc_usable_size(pointer));
    for (auto peak = heapPeak.load(); now > peak && !heapPeak.compare_exchange_weak(peak, now);) {
    }
    return pointer;
}

void release(void* pointer) noexcept {
    if (pointer != nullptr) {
        heapInUse -= static_cast<std::int64_t>(::malloc_usable_size(pointer));
        std::free(pointer);
    }
}
} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* pointer) noexcept {
    release(pointer);
}
void operator delete[](void* pointer) noexcept {
    release(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
    release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    release(pointer);
}

namespace sorvane {
namespace {

// Starts a new peak from the bytes in use now; returns them.
std::int64_t restartHeapPeak() {
    const std::int64_t now = heapInUse.load();
    heapPeak = now;
    return now;
}

constexpr double megabyte = 1024.0 * 1024.0;

void BM_CompareMillionNodeScans(benchmark::State& state) {
    const std::int64_t before = heapInUse.load();
    const ScanResult previous = syntheticScan("previous", false);
    const ScanResult current = syntheticScan("current", true);
    const std::int64_t trees = heapInUse.load() - before;

    std::int64_t peakGrowth = 0;
    std::size_t listed = 0;
    for (auto _ : state) {
        const std::int64_t start = restartHeapPeak();
        const SnapshotComparison comparison = SnapshotComparator::compare(previous, current, 20);
        peakGrowth = std::max(peakGrowth, heapPeak.load() - start);
        listed = comparison.folderGrowth.size();
        benchmark::DoNotOptimize(comparison);
    }
    state.counters["treesMB"] = static_cast<double>(trees) / megabyte;
    state.counters["peakGrowthMB"] = static_cast<double>(peakGrowth) / megabyte;
    state.counters["growthListed"] = static_cast<double>(listed);
}
BENCHMARK(BM_CompareMillionNodeScans)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(5));

class HistoryFolder {
public:
    HistoryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sorvane-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    HistoryFolder(const HistoryFolder&) = delete;
    HistoryFolder& operator=(const HistoryFolder&) = delete;
    ~HistoryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

const double nodeCount = static_cast<double>(folderCount * (filesPerFolder + 1));

void BM_SaveMillionNodeScan(benchmark::State& state) {
    const HistoryFolder folder;
    ScanHistoryStore store{folder.path()};
    const ScanResult result = syntheticScan("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", false);
    std::uintmax_t fileSize = 0;
    std::int64_t peakGrowth = 0;
    for (auto _ : state) {
        const std::int64_t start = restartHeapPeak();
        store.save(result);
        peakGrowth = std::max(peakGrowth, heapPeak.load() - start);
        fileSize = std::filesystem::file_size(store.snapshotsURL() / (result.scanId + ".json"));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(fileSize) * state.iterations());
    state.counters["peakGrowthMB"] = static_cast<double>(peakGrowth) / megabyte;
    state.counters["fileMB"] = static_cast<double>(fileSize) / 1e6;
    state.counters["bytesPerNode"] = static_cast<double>(fileSize) / nodeCount;
}
BENCHMARK(BM_SaveMillionNodeScan)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(3))
    ->UseRealTime();

void BM_LoadMillionNodeScan(benchmark::State& state) {
    const HistoryFolder folder;
    ScanHistoryStore store{folder.path()};
    const ScanResult result = syntheticScan("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", false);
    store.save(result);
    const std::uintmax_t fileSize =
        std::filesystem::file_size(store.snapshotsURL() / (result.scanId + ".json"));
    bool same = true;
    std::int64_t peakGrowth = 0;
    for (auto _ : state) {
        const std::int64_t start = restartHeapPeak();
        std::optional<ScanResult> loaded = store.loadResult(result.scanId);
        peakGrowth = std::max(peakGrowth, heapPeak.load() - start);
        state.PauseTiming();
        same = same && loaded == result;
        loaded.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(fileSize) * state.iterations());
    state.counters["peakGrowthMB"] = static_cast<double>(peakGrowth) / megabyte;
    state.counters["roundTrips"] = same ? 1 : 0;
}
BENCHMARK(BM_LoadMillionNodeScan)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(3))
    ->UseRealTime();

} // namespace
} // namespace sorvane

BENCHMARK_MAIN();
