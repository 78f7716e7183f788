// The engines that run on every draw or every pass over a whole result, on a synthetic scan of about
// a million nodes: cleanup recommendations, filtering with a query, treemap tiles for one huge folder
// and the sunburst of the whole tree.
#include <sorvane/core/ChartLayout.h>
#include <sorvane/core/CleanupEngine.h>
#include <sorvane/core/ScanSearchIndex.h>

#include "BenchSmoke.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace sorvane;

// Uses the one size for both size fields. Files pass std::nullopt as children and so get no child
// count, while a folder with an empty list would get a count of 0.
TreeNode makeNode(std::string name, std::string path, NodeKind kind, std::uint64_t size,
                  std::optional<TreeNodeList> children) {
    // Has to be read before children is moved into the node.
    const auto count =
        children ? std::optional<std::int64_t>{static_cast<std::int64_t>(children->size())} : std::nullopt;
    return TreeNode{std::move(name),
                    std::move(path),
                    kind,
                    size,
                    size,
                    FileCategory::other,
                    1'700'000'000'000,
                    std::nullopt,
                    std::nullopt,
                    0644,
                    501,
                    true,
                    false,
                    count,
                    std::move(children),
                    std::nullopt,
                    std::nullopt};
}

// Folders six levels deep, eight subfolders and 26 files in each: 1,011,123 nodes. Names carry upper
// case (so lower-casing has work to do), one file in 200 a non-ASCII name, a few percent of files a
// cleanup extension, one in 500 the word "Report"; the home folder holds Library/Caches and Downloads.
TreeNode syntheticHome() {
    // Depths 0 to 5 hold 1 + 8 + 64 + 512 + 4096 + 32,768 = 37,449 folders, each with 26 files:
    // 37,449 * 27 = 1,011,123 nodes. Smoke mode stops at depth 2, with 73 folders and 1971 nodes.
    const int maxDepth = bench::sized(5, 2);
    constexpr int subfolders = 8;
    constexpr int files = 26;
    constexpr std::array<std::string_view, 8> topLevel{"Documents", "Downloads", "Library", "Projects",
                                                       "Pictures",  "Music",     ".config", "Desktop"};
    constexpr std::array<std::string_view, 12> extensions{"txt",  "JPG", "png", "pdf", "cpp",   "h",
                                                          "json", "mp4", "dat", "md",  "swift", "mov"};
    // The fixed seed gives the same tree on each run, so timings of different builds can be
    // compared. Adding or reordering draws changes all names and sizes after that point.
    std::mt19937_64 random{42};
    std::uniform_real_distribution<double> magnitude{0, 30}; // sizes from 1 byte to 2^30 bytes
    std::uniform_int_distribution<int> percent{0, 999};

    // A folder still being filled. Its TreeNode can be made only once its children are complete,
    // because its size is their sum, so unfinished folders wait here on an explicit stack.
    struct Frame {
        std::string name;
        std::string path;
        int depth;
        int nextFolder = 0;
        std::vector<TreeNode> children{};
    };
    // At the root the index goes straight into topLevel, so subfolders must not exceed that
    // array's eight entries.
    const auto folderName = [&](const Frame& parent, int index) {
        if (parent.depth == 0) {
            return std::string{topLevel[static_cast<std::size_t>(index)]};
        }
        if (parent.name == "Library" && index == 0) {
            return std::string{"Caches"};
        }
        return "Folder_" + std::to_string(index);
    };
    const auto addFiles = [&](Frame& frame) {
        for (int index = 0; index < files; ++index) {
            // One draw from 0 to 999 decides the kind of name: 0-4 is one in 200, 5-6 one in 500,
            // and 7-16 and 17-26 one percent each. The rest reuse the roll for the extension: 27 %
            // 12 = 3 gives "pdf".
            const int roll = percent(random);
            std::string name;
            if (roll < 5) {
                name = "Caf\u00e9_" + std::to_string(index) + ".txt";
            } else if (roll < 7) {
                name = "Report_" + std::to_string(index) + ".pdf";
            } else if (roll < 17) {
                name = "Build_" + std::to_string(index) + ".log";
            } else if (roll < 27) {
                name = "Backup_" + std::to_string(index) + ".zip";
            } else {
                name = "File_" + std::to_string(index) + "." +
                       std::string{extensions[static_cast<std::size_t>(roll) % extensions.size()]};
            }
            std::string path = frame.path + "/" + name;
            // The exponent is uniform, not the size, so small files are as common as in a real
            // tree's long tail: half of them fall below 2^15 = 32,768 bytes.
            const auto size = static_cast<std::uint64_t>(std::exp2(magnitude(random)));
            frame.children.push_back(
                makeNode(std::move(name), std::move(path), NodeKind::file, size, std::nullopt));
        }
    };

    std::vector<Frame> stack;
    stack.push_back(Frame{"user", "/home/user", 0});
    while (true) {
        Frame& frame = stack.back();
        // Goes down into the next subfolder until all eight are done or the depth limit is
        // reached. Only then does the folder get its own files, which therefore follow the
        // subfolders in its list.
        if (frame.depth < maxDepth && frame.nextFolder < subfolders) {
            // The counter advances before the push, so the parent resumes at its next subfolder
            // when it is on top again. Path and depth are also taken from the frame first, since
            // the push may move the stack's storage.
            std::string name = folderName(frame, frame.nextFolder++);
            std::string path = frame.path + "/" + name;
            const int depth = frame.depth + 1;
            stack.push_back(Frame{std::move(name), std::move(path), depth}); // invalidates `frame`
            continue;
        }
        addFiles(frame);
        // Subfolders already carry their full totals, so adding the direct children covers
        // everything below.
        std::uint64_t size = 0;
        for (const TreeNode& child : frame.children) {
            size += child.size;
        }
        // Takes the name, path and children out of the frame before pop_back destroys it.
        TreeNode folder = makeNode(std::move(frame.name), std::move(frame.path), NodeKind::dir, size,
                                   TreeNodeList{std::move(frame.children)});
        stack.pop_back();
        // An empty stack means the root was just finished. Otherwise the new top is this folder's
        // parent.
        if (stack.empty()) {
            return folder;
        }
        stack.back().children.push_back(std::move(folder));
    }
}

// Built on the first call and shared by the benchmarks afterwards. They call it ahead of their
// timing loops, so building the tree isn't measured.
const ScanResult& syntheticResult() {
    static const ScanResult result = [] {
        ScanResult made;
        made.scanId = "BENCH";
        made.targetPath = "/home/user";
        made.root = syntheticHome();
        made.totalSize = made.root.size;
        // Counts the root too, so totalFiles + totalDirs is the number of nodes in the tree.
        walkTree(made.root, [&](const TreeNode& node, std::size_t) {
            ++(node.kind == NodeKind::file ? made.totalFiles : made.totalDirs);
            return true;
        });
        return made;
    }();
    return result;
}

// One folder of 100,000 files of sizes spread over nine orders of magnitude.
const TreeNode& hugeFolder() {
    static const TreeNode folder = [] {
        std::mt19937_64 random{7};
        std::uniform_real_distribution<double> magnitude{0, 30};
        std::vector<TreeNode> children;
        std::uint64_t total = 0;
        for (int index = 0; index < bench::sized(100'000, 100); ++index) {
            std::string name = "File_" + std::to_string(index) + ".dat";
            const auto size = static_cast<std::uint64_t>(std::exp2(magnitude(random)));
            total += size;
            // The name is copied, not moved, because the path argument reads it as well and the
            // order in which arguments are evaluated isn't fixed.
            children.push_back(makeNode(name, "/data/huge/" + name, NodeKind::file, size, std::nullopt));
        }
        return makeNode("huge", "/data/huge", NodeKind::dir, total, TreeNodeList{std::move(children)});
    }();
    return folder;
}

void BM_CleanupRecommendations(benchmark::State& state) {
    const ScanResult& result = syntheticResult();
    const CleanupEngine engine{CleanupRule::defaults(), CleanupRule::developerDefaults()};
    const auto developer = state.range(0) != 0 ? DeveloperRules::included : DeveloperRules::excluded;
    std::size_t candidates = 0;
    for (auto _ : state) {
        const auto found = engine.recommendations(result, developer);
        // Reset on each pass, so the counter reports one pass's candidates instead of a sum over
        // all iterations.
        candidates = 0;
        for (const CleanupRecommendation& recommendation : found) {
            candidates += recommendation.itemCount();
        }
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["candidates"] = static_cast<double>(candidates);
    state.counters["nodes"] = static_cast<double>(result.totalFiles + result.totalDirs);
}
// Runs twice: 0 excludes the developer rules and 1 includes them.
BENCHMARK(BM_CleanupRecommendations)->Arg(0)->Arg(1)->ArgName("developer")->Unit(benchmark::kMillisecond);

void BM_FilterWithQuery(benchmark::State& state, const char* query) {
    const ScanResult& result = syntheticResult();
    const ScanFilter filter{query};
    // Taken once, so that all iterations filter against the same moment.
    const Date now = std::chrono::system_clock::now();
    std::int64_t matches = 0;
    for (auto _ : state) {
        const FilteredScanResult filtered = ScanSearchIndex::filter(result, filter, now);
        matches = filtered.matchCount;
        benchmark::DoNotOptimize(filtered.root.size);
    }
    state.counters["matches"] = static_cast<double>(matches);
}
// The query is lower case and the names say "Report", so a match depends on case folding. About
// 1,900 of the 973,674 files carry the word.
BENCHMARK_CAPTURE(BM_FilterWithQuery, selective, "report")->Unit(benchmark::kMillisecond);
// The opposite case: about 97 percent of the files are named "File_", so nearly the whole tree is
// kept.
BENCHMARK_CAPTURE(BM_FilterWithQuery, broad, "file_")->Unit(benchmark::kMillisecond);
// Everything below the folders of that name passes with them, unchanged.
BENCHMARK_CAPTURE(BM_FilterWithQuery, folderName, "folder_1")->Unit(benchmark::kMillisecond);

void BM_TreemapTiles(benchmark::State& state) {
    const TreeNode& folder = hugeFolder();
    for (auto _ : state) {
        // The folder is flat, so this measures the layout of 100,000 siblings at one level,
        // without any descent.
        const auto tiles = ChartLayout::treemapTiles(folder, ChartRect{0, 0, 1600, 1000});
        benchmark::DoNotOptimize(tiles.data());
    }
}
BENCHMARK(BM_TreemapTiles)->Unit(benchmark::kMillisecond);

void BM_SunburstSegments(benchmark::State& state) {
    const ScanResult& result = syntheticResult();
    std::size_t segments = 0;
    for (auto _ : state) {
        const auto found = ChartLayout::sunburstSegments(result.root, 5);
        // Overwritten, not added up, since each pass lays out the same tree.
        segments = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_SunburstSegments)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
