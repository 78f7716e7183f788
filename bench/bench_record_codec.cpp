// Speed of the record codec on a synthetic scan of 1,000,000 nodes (fan-out 10 to 20, about eight
// levels), beside simdjson's bare parse of the same bytes so the decoder's overhead is visible.
#include <algorithm>
#include <array>
#include "BenchSmoke.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <simdjson.h>
#include <sorvane/core/FileCategory.h>
#include <sorvane/core/RecordCodec.h>
#include <string>
#include <vector>

namespace {

using namespace sorvane;

const std::size_t nodeBudget = bench::sized<std::size_t>(1'000'000, 1'000);
constexpr std::size_t maxDepth = 8;

constexpr std::array folderNames{"Projects",
                                 "src",
                                 "node_modules",
                                 "Library",
                                 "Caches",
                                 "build",
                                 "Photos",
                                 "2023-05 Holiday",
                                 "Documents",
                                 "vendor",
                                 "assets",
                                 "tmp",
                                 ".git",
                                 "objects",
                                 "Application Support",
                                 "Downloads",
                                 "Archive",
                                 "lib",
                                 "include",
                                 "test"};
constexpr std::array fileStems{
    "IMG_",     "report-final-", "main",         "index", "libfoo.so.", "Screenshot 2024-03-",
    "invoice_", "notes",         "data-export-", "track", "font-",      "bundle."};
constexpr std::array extensions{"jpg",  "pdf", "cpp", "js",  "3",   "png", "xlsx", "md",
                                "json", "mp3", "ttf", "zip", "mov", "dmg", "h",    "txt"};

// The shape of the tree first (breadth first, so the budget fills the upper levels), then the nodes
// from the leaves up, because a node is built with its finished children.
TreeNode syntheticTree() {
    struct Shape {
        std::size_t parent;
        std::size_t depth;
        bool isDir;
        std::string name;
    };
    std::mt19937_64 random{20240611};
    const auto pick = [&random](std::size_t count) { return static_cast<std::size_t>(random() % count); };

    std::vector<Shape> shapes{{0, 0, true, "alex"}};
    std::deque<std::size_t> folders{0};
    while (!folders.empty() && shapes.size() < nodeBudget) {
        const std::size_t parent = folders.front();
        folders.pop_front();
        const std::size_t fanOut = 10 + pick(11);
        for (std::size_t i = 0; i < fanOut && shapes.size() < nodeBudget; ++i) {
            const bool isDir = shapes[parent].depth + 1 < maxDepth && pick(10) < 3;
            std::string name =
                isDir ? std::string{folderNames[pick(folderNames.size())]} + " " + std::to_string(i)
                      : std::string{fileStems[pick(fileStems.size())]} + std::to_string(pick(100000)) + "." +
                            extensions[pick(extensions.size())];
            shapes.push_back({parent, shapes[parent].depth + 1, isDir, std::move(name)});
            if (isDir) {
                folders.push_back(shapes.size() - 1);
            }
        }
    }

    std::vector<std::string> paths(shapes.size());
    paths[0] = "/home/alex";
    for (std::size_t i = 1; i < shapes.size(); ++i) {
        paths[i] = paths[shapes[i].parent] + "/" + shapes[i].name;
    }

    std::vector<std::vector<TreeNode>> children(shapes.size());
    std::vector<std::uint64_t> sizes(shapes.size(), 0);
    TreeNode root;
    for (std::size_t i = shapes.size(); i-- > 0;) {
        Shape& shape = shapes[i];
        const std::uint64_t mtime = 1'600'000'000'000 + random() % 100'000'000'000;
        std::optional<TreeNodeList> list;
        std::optional<std::int64_t> childCount;
        if (shape.isDir) {
            std::reverse(children[i].begin(), children[i].end()); // they were gathered last first
            childCount = static_cast<std::int64_t>(children[i].size());
            list = TreeNodeList{std::move(children[i])};
        } else {
            sizes[i] = random() % 50'000'000;
        }
        const std::string_view extension = std::string_view{shape.name}.substr(shape.name.rfind('.') + 1);
        TreeNode node{std::move(shape.name),
                      std::move(paths[i]),
                      shape.isDir ? NodeKind::dir : NodeKind::file,
                      sizes[i],
                      (sizes[i] + 4095) / 4096 * 4096,
                      shape.isDir ? FileCategory::other : categoryForExtension(extension),
                      mtime,
                      mtime - 86'400'000,
                      mtime + 3'600'000,
                      shape.isDir ? 040755U : 0100644U,
                      501,
                      true,
                      false,
                      childCount,
                      std::move(list),
                      std::nullopt,
                      std::nullopt};
        if (i == 0) {
            root = std::move(node);
        } else {
            sizes[shape.parent] += sizes[i];
            children[shape.parent].push_back(std::move(node));
        }
    }
    return root;
}

struct Fixture {
    ScanResult result;
    std::string compactRecord;
    std::string pretty;

    Fixture() {
        result.scanId = "0F3C2B1A-5D4E-4F60-8A7B-9C0D1E2F3A4B";
        result.targetPath = "/home/alex";
        result.root = syntheticTree();
        result.totalSize = result.root.size;
        result.totalAllocated = result.root.allocated;
        result.totalFiles = 900'000;
        result.totalDirs = 100'000;
        result.durationMs = 4200;
        result.scannedAt = 1'700'000'000'000;
        result.timings = ScanTimings{4100.5, 96.25};
        compactRecord = json::encodeScannerRecord({ScannerRecord::RecordKind::result, std::nullopt, result});
        pretty = json::encodeSnapshot(result);
        compactRecord.append(json::decodePadding, ' ');
        pretty.append(json::decodePadding, ' ');
    }

    [[nodiscard]] std::string_view compact() const {
        return {compactRecord.data(), compactRecord.size() - json::decodePadding};
    }
    [[nodiscard]] std::string_view prettyText() const {
        return {pretty.data(), pretty.size() - json::decodePadding};
    }
};

const Fixture& fixture() {
    static const Fixture instance;
    return instance;
}

void report(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(nodeBudget),
                           benchmark::Counter::kIsRate);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

template <class Decode> void decodeBenchmark(benchmark::State& state, std::string_view json, Decode decode) {
    for (auto _ : state) {
        auto decoded = decode(json);
        benchmark::DoNotOptimize(decoded);
        state.PauseTiming(); // freeing a million nodes is not decoding
        { auto discarded = std::move(decoded); }
        state.ResumeTiming();
    }
    report(state, json.size());
}

void BM_DecodeRecordLine(benchmark::State& state) {
    decodeBenchmark(state, fixture().compact(), json::decodeScannerRecordPadded);
}

void BM_DecodeSnapshot(benchmark::State& state) {
    decodeBenchmark(state, fixture().prettyText(), json::decodeScanResultPadded);
}

// simdjson's DOM parse: full validation and a tape of every value, none of our types.
void bareParse(benchmark::State& state, std::string_view json) {
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element element;
        if (parser.parse(json.data(), json.size(), false).get(element)) {
            state.SkipWithError("parse failed");
            return;
        }
        benchmark::DoNotOptimize(element);
    }
    report(state, json.size());
}

void BM_BareParseRecordLine(benchmark::State& state) {
    bareParse(state, fixture().compact());
}
void BM_BareParseSnapshot(benchmark::State& state) {
    bareParse(state, fixture().prettyText());
}

void BM_EncodeRecordLine(benchmark::State& state) {
    const ScannerRecord record{ScannerRecord::RecordKind::result, std::nullopt, fixture().result};
    std::string line;
    for (auto _ : state) {
        line.clear();
        json::appendScannerRecord(record, line);
        benchmark::DoNotOptimize(line.data());
    }
    report(state, line.size());
}

void BM_EncodeSnapshot(benchmark::State& state) {
    std::size_t written = 0;
    const json::ByteSink sink = [&written](std::string_view chunk) {
        written += chunk.size();
        benchmark::DoNotOptimize(chunk.data());
    };
    for (auto _ : state) {
        written = 0;
        json::writeSnapshot(fixture().result, sink);
    }
    report(state, written);
}

BENCHMARK(BM_DecodeRecordLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParseRecordLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParseSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeRecordLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeSnapshot)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
