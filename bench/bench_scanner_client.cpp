// Throughput of the scanner helper client: a fake helper prints 100,000 progress records and one result
// record of about 200 MB; the client reads them through the pipe, cuts the lines and decodes them. The
// decoder alone on the same lines in memory is the bound to compare with.
#include "BenchSmoke.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sorvane/core/RecordCodec.h>
#include <sorvane/services/RustScannerClient.h>
#include <string>

namespace sorvane {
namespace {

const int progressRecords = bench::sized(100'000, 100);
const int folders = bench::sized(1'000, 10);
const int filesPerFolder = bench::sized(800, 10);

TreeNode node(std::string name, std::string path, NodeKind kind, std::uint64_t size,
              std::optional<TreeNodeList> children = std::nullopt) {
    return TreeNode{std::move(name),
                    std::move(path),
                    kind,
                    size,
                    size,
                    FileCategory::documents,
                    1700000000000,
                    1690000000000,
                    1700000500000,
                    0100644,
                    501,
                    true,
                    false,
                    std::nullopt,
                    std::move(children),
                    std::nullopt,
                    std::nullopt};
}

ScanResult largeResult() {
    std::vector<TreeNode> folderNodes;
    folderNodes.reserve(static_cast<std::size_t>(folders));
    for (int f = 0; f < folders; ++f) {
        const std::string folderPath = "/bench/target/Projects/folder-" + std::to_string(f);
        std::vector<TreeNode> files;
        files.reserve(static_cast<std::size_t>(filesPerFolder));
        for (int i = 0; i < filesPerFolder; ++i) {
            std::string name = "document-" + std::to_string(i) + "-with-a-realistic-name.pdf";
            std::string path = folderPath + "/" + name;
            files.push_back(
                node(std::move(name), std::move(path), NodeKind::file, 4096 + static_cast<std::uint64_t>(i)));
        }
        folderNodes.push_back(node("folder-" + std::to_string(f), folderPath, NodeKind::dir, 1,
                                   TreeNodeList{std::move(files)}));
    }
    ScanResult result;
    result.scanId = "BENCH";
    result.targetPath = "/bench/target";
    result.root = node("target", "/bench/target", NodeKind::dir, 1, TreeNodeList{std::move(folderNodes)});
    result.scannedAt = 1700000000000;
    return result;
}

// The helper's whole output, written once to a file that the fake helper prints.
struct Fixture {
    std::filesystem::path folder;
    std::string output;
    std::string helper;

    Fixture() {
        folder = std::filesystem::temp_directory_path() / "sorvane-bench-scanner-client";
        std::filesystem::create_directories(folder);
        for (int i = 0; i < progressRecords; ++i) {
            json::appendScannerRecord(
                {ScannerRecord::RecordKind::progress,
                 ScanProgress{"BENCH", static_cast<std::uint64_t>(i), 10, 1 << 20,
                              "/bench/target/Projects/folder-" + std::to_string(i % folders), false, false},
                 std::nullopt},
                output);
            output.push_back('\n');
        }
        json::appendScannerRecord({ScannerRecord::RecordKind::result, std::nullopt, largeResult()}, output);
        output.push_back('\n');
        std::ofstream{folder / "output", std::ios::binary} << output;
        helper = (folder / "sorvane-scanner").string();
        std::ofstream{helper} << "#!/bin/sh\nexec cat '" << (folder / "output").string() << "'\n";
        std::filesystem::permissions(helper, std::filesystem::perms::owner_all);
        output.append(json::decodePadding, ' ');
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Fixture& fixture() {
    static Fixture shared;
    return shared;
}

void BM_ClientScan(benchmark::State& state) {
    Fixture& data = fixture();
    RustScannerClient client{std::make_shared<ScannerProcessController>(), {{data.helper}, std::nullopt}};
    std::uint64_t progress = 0;
    for (auto _ : state) {
        const ScanResult result = client.scan(
            "BENCH", "/bench/target", ScanOptions::defaults(), [&](const ScanProgress&) { ++progress; },
            [](const ScanResult&) {}, {});
        benchmark::DoNotOptimize(result.root.children);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(data.output.size() - json::decodePadding));
    state.counters["progress"] = static_cast<double>(progress) / static_cast<double>(state.iterations());
}

void BM_DecoderAlone(benchmark::State& state) {
    Fixture& data = fixture();
    const std::string_view all{data.output.data(), data.output.size() - json::decodePadding};
    for (auto _ : state) {
        std::size_t start = 0;
        std::optional<ScanResult> result;
        while (start < all.size()) {
            const std::size_t end = all.find('\n', start);
            ScannerRecord record = json::decodeScannerRecordPadded(all.substr(start, end - start));
            if (record.type == ScannerRecord::RecordKind::result) {
                result = std::move(record.result);
            }
            benchmark::DoNotOptimize(record);
            start = end + 1;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(all.size()));
}

BENCHMARK(BM_ClientScan)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(5))->UseRealTime();
BENCHMARK(BM_DecoderAlone)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(5))->UseRealTime();

} // namespace
} // namespace sorvane

BENCHMARK_MAIN();
