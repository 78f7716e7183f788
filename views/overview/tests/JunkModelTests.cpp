// The Junk screen's derived values and the cache colours, without a window.

#include <StoreTestSupport.h>
#include <gtest/gtest.h>
#include <sorvane/views/overview/CacheColor.h>
#include <sorvane/views/overview/JunkModel.h>

namespace sorvane {
namespace {

using namespace JunkModel;
using testsupport::dir;
using testsupport::file;
using testsupport::resultOf;

const std::string caches = "/home/x/.cache";

TreeNode gathered(const std::string& folder, std::uint64_t size) {
    TreeNode node = file(folder, size);
    node.name = "Smaller items";
    node.isAggregate = true;
    return node;
}

// Chrome, a gathered node first in the list, pip, and an empty folder.
ScanResult cachesScan() {
    return resultOf(
        dir(caches,
            {gathered(caches, 5), dir(caches + "/google-chrome", {file(caches + "/google-chrome/a", 600)}),
             dir(caches + "/pip", {file(caches + "/pip/b", 300)}), dir(caches + "/empty", {})}));
}

std::vector<std::string> namesOf(const std::vector<TreeNode>& nodes) {
    std::vector<std::string> names;
    for (const auto& node : nodes) {
        names.push_back(node.name);
    }
    return names;
}

TEST(JunkModelTests, OnlyAResultOfExactlyTheCachesFolderIsShown) {
    struct Case {
        std::string target;
        bool shown;
    };
    for (const Case& c : std::vector<Case>{
             {caches, true}, {caches + "/", false}, {"/home/x/.Cache", false}, {"/home/x", false}}) {
        ScanResult result = cachesScan();
        result.targetPath = c.target;
        EXPECT_EQ(cachesResult(result, caches) != nullptr, c.shown) << c.target;
    }
    EXPECT_EQ(cachesResult(std::nullopt, caches), nullptr);
}

TEST(JunkModelTests, TheScanningStateIsOnlyForAScanOfTheCachesFolder) {
    const ScanResult result = cachesScan();
    struct Case {
        const ScanResult* result;
        bool scanning;
        std::optional<std::string> target;
        Content expected;
    };
    for (const Case& c : std::vector<Case>{
             {&result, true, caches, Content::result}, // a partial result shows as a result
             {nullptr, true, caches, Content::scanning},
             {nullptr, true, std::string{"/home/x"}, Content::empty}, // a Home scan started elsewhere
             {nullptr, true, std::nullopt, Content::empty},
             {nullptr, false, caches, Content::empty}, // finished or failed without a result
         }) {
        EXPECT_EQ(content(c.result, isScanningCaches(c.scanning, c.target, caches)), c.expected)
            << c.target.value_or("none");
    }
}

TEST(JunkModelTests, TheFilterKeepsFoldersWhoseNameOrPathHoldsTheQueryInAnyCase) {
    const ScanResult result = cachesScan();
    struct Case {
        std::string query;
        std::vector<std::string> names;
    };
    for (const Case& c : std::vector<Case>{
             {"", {"Smaller items", "google-chrome", "pip", "empty"}},
             {"CHROME", {"google-chrome"}},
             {"Smaller", {"Smaller items"}},
             {".cache", {"Smaller items", "google-chrome", "pip", "empty"}}, // in every path
             {"nothing", {}},
         }) {
        EXPECT_EQ(namesOf(nodes(&result, c.query)), c.names) << c.query;
    }
    EXPECT_TRUE(nodes(nullptr, "").empty());
}

TEST(JunkModelTests, ThePickedFolderFallsBackToTheFirstRealFolderShown) {
    const ScanResult result = cachesScan();
    const auto all = nodes(&result, "");
    struct Case {
        std::vector<TreeNode> shown;
        std::optional<std::string> picked;
        std::optional<std::string> expected;
    };
    for (const Case& c : std::vector<Case>{
             {all, std::nullopt, caches + "/google-chrome"},
             {all, caches + "/pip", caches + "/pip"},
             {all, caches, caches}, // a gathered node picked from the list
             {nodes(&result, "pip"), caches + "/google-chrome", caches + "/pip"}, // hidden by the filter
             {nodes(&result, "Smaller"), std::nullopt, std::nullopt},
             {{}, caches + "/pip", std::nullopt},
         }) {
        const auto found = selected(c.shown, c.picked);
        EXPECT_EQ(found ? std::optional<std::string>{found->path} : std::nullopt, c.expected)
            << c.picked.value_or("none");
    }
    EXPECT_EQ(namesOf(cleanable(all)), (std::vector<std::string>{"google-chrome", "pip", "empty"}));
}

TEST(JunkModelTests, HistoryHoldsTheSixNewestCachesScansOldestFirst) {
    std::vector<RecentScan> recents;
    for (int i = 8; i >= 1; --i) { // newest first, as the index holds them
        recents.push_back(RecentScan{"c" + std::to_string(i), caches, "cache", 0, 0, 0, 0, 0});
        recents.push_back(RecentScan{"h" + std::to_string(i), "/home/x", "x", 0, 0, 0, 0, 0});
    }
    recents.push_back(RecentScan{"slash", caches + "/", "cache", 0, 0, 0, 0, 0});
    std::vector<std::string> ids;
    for (const auto& scan : history(recents, caches)) {
        ids.push_back(scan.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"c3", "c4", "c5", "c6", "c7", "c8"}));
    EXPECT_TRUE(history({recents[1]}, caches).empty());
}

TEST(JunkModelTests, ScansThatReadTheSameTimeShareOneBarAndTheNewestIsMarked) {
    const std::vector<RecentScan> scans{{"a", caches, "", 100, 0, 0, 1000, 0},
                                        {"b", caches, "", 200, 0, 0, 2000, 0},
                                        {"c", caches, "", 300, 0, 0, 2500, 0}};
    const auto label = [](std::uint64_t ms) { return std::to_string(ms / 2000); };
    const auto bars = historyBars(scans, +label);
    ASSERT_EQ(bars.size(), 2U);
    EXPECT_EQ(bars[0], (HistoryBar{"0", {100}, std::nullopt}));
    EXPECT_EQ(bars[1], (HistoryBar{"1", {200, 300}, 1}));
    EXPECT_EQ(bars[1].total(), 500U);
    EXPECT_TRUE(historyBars({}, +label).empty());
}

TEST(JunkModelTests, TheGrowthBadgeShowsOnlyStrictGrowth) {
    struct Case {
        std::optional<std::int64_t> delta;
        std::optional<std::uint64_t> badge;
    };
    for (const Case& c :
         std::vector<Case>{{std::nullopt, std::nullopt}, {0, std::nullopt}, {-500, std::nullopt}, {1, 1}}) {
        std::optional<SnapshotComparison> comparison;
        if (c.delta) {
            comparison = SnapshotComparison{};
            comparison->totalSizeDelta = *c.delta;
        }
        EXPECT_EQ(growth(comparison), c.badge) << c.delta.value_or(-1);
    }
    EXPECT_EQ(growthBadgeTitle(1), "\u2197 +1 byte since last scan");
}

TEST(JunkModelTests, TheShareOfCachesIsTruncated) {
    struct Case {
        std::uint64_t folder;
        std::uint64_t total;
        int share;
    };
    for (const Case& c : std::vector<Case>{{2, 3, 66}, {999, 1000, 99}, {1000, 1000, 100}, {5, 0, 0}}) {
        ScanResult result;
        result.totalSize = c.total;
        EXPECT_EQ(shareOfCaches(c.folder, &result), c.share) << c.folder << "/" << c.total;
    }
    EXPECT_EQ(shareOfCaches(5, nullptr), 0);
    EXPECT_EQ(shareText(66), "66% of caches");
}

TEST(JunkModelTests, FolderGrowthListsTheFolderAndWhatLiesBelowIt) {
    SnapshotComparison comparison;
    const auto delta = [](const std::string& path, std::int64_t size) {
        return SnapshotNodeDelta{path.substr(path.rfind('/') + 1), path, NodeKind::dir, 0, 0, size};
    };
    comparison.folderGrowth = {delta(caches + "/App2", 900), delta(caches + "/App", 800),
                               delta(caches + "/App/Data", 700)};
    for (int i = 0; i < 5; ++i) {
        comparison.folderGrowth.push_back(delta(caches + "/App/d" + std::to_string(i), 100 - i));
    }
    const auto found = folderGrowth(comparison, caches + "/App");
    ASSERT_EQ(found.size(), growthListLength);
    EXPECT_EQ(found[0].path, caches + "/App");
    EXPECT_EQ(found[1].path, caches + "/App/Data");
    EXPECT_EQ(found[4].path, caches + "/App/d2");
    EXPECT_TRUE(folderGrowth(comparison, caches + "/Other").empty());
    EXPECT_TRUE(folderGrowth(std::nullopt, caches + "/App").empty());
    // A folder that shrank reports no growth rather than a negative one.
    EXPECT_EQ(growthText(-300), "+Zero KB");
    EXPECT_EQ(growthText(1500), "+2 KB");
}

TEST(JunkModelTests, TheMapTilesFoldersWithBytesInTheShownOrder) {
    const ScanResult result = cachesScan();
    const auto tiles = mapTiles(result.root, nodes(&result, ""), 400, 300);
    std::vector<std::string> names;
    for (const auto& tile : tiles) {
        names.push_back(tile.node.name);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"google-chrome", "pip", "Smaller items"})); // no tile when empty
    EXPECT_TRUE(mapTiles(result.root, nodes(&result, "pip"), 1, 300).empty());
    EXPECT_TRUE(mapTiles(result.root, {}, 400, 300).empty());
}

TEST(JunkModelTests, BlocksShowTheirTextsOnlyWhenRoomyAndKeepAGap) {
    struct Case {
        ChartRect tile;
        bool text;
        ChartRect block;
    };
    for (const Case& c : std::vector<Case>{
             {{0, 0, 90, 50}, false, {1.5, 1.5, 87, 47}},
             {{0, 0, 100, 42}, false, {1.5, 1.5, 97, 39}},
             {{10, 20, 90.5, 42.5}, true, {11.5, 21.5, 87.5, 39.5}},
             {{0, 0, 2, 100}, false, {1, 1.5, 0, 97}},
         }) {
        EXPECT_EQ(showsTileText(c.tile), c.text) << c.tile.width << "x" << c.tile.height;
        EXPECT_EQ(blockRect(c.tile), c.block) << c.tile.width << "x" << c.tile.height;
    }
}

TEST(JunkModelTests, TextsCarryTheFiguresTheyName) {
    const auto grouped = [](std::uint64_t n) { return "<" + std::to_string(n) + ">"; };
    ScanResult result = cachesScan();
    result.totalFiles = 1234;
    result.totalDirs = 56;
    for (const auto& [ms, seconds] :
         std::vector<std::pair<std::uint64_t, std::string>>{{999, "0"}, {61500, "61"}}) {
        result.durationMs = ms;
        EXPECT_EQ(subtitle("~/.cache", &result, +grouped),
                  "~/.cache \u00B7 <1234> files \u00B7 <56> folders \u00B7 " + seconds + " s");
    }
    EXPECT_EQ(subtitle("~/.cache", nullptr, +grouped), "~/.cache");
    EXPECT_EQ(progressLine(ScanProgress{"s", 1500, 2, 2'500'000, "", false, false}, +grouped),
              "<1500> files \u00B7 2.5 MB");
    EXPECT_EQ(historyCountText(0), "0 saved cache scans");
    const TreeNode folder = file(caches + "/a&b", 1000);
    EXPECT_EQ(blockHelp(folder), "a&b \u00B7 1 KB");
    EXPECT_EQ(blockAccessibleName(folder), "a&b, 1 KB");
}

TEST(JunkModelTests, CacheColoursFollowTheFirstMatchingKeyword) {
    const QColor browser = QColor::fromRgbF(0.2F, 0.48F, 0.85F);
    const QColor developer = QColor::fromRgbF(0.13F, 0.4F, 0.36F);
    const QColor bundle = QColor::fromRgbF(0.34F, 0.24F, 0.62F);
    const QColor other = QColor::fromRgbF(0.22F, 0.22F, 0.24F);
    struct Case {
        std::string name;
        QColor colour;
    };
    for (const Case& c : std::vector<Case>{{"Google", browser},
                                           {"com.google.Chrome", browser},
                                           {"mozilla", browser},
                                           {"chromium", browser},
                                           {"google-chrome", browser},
                                           {"BraveSoftware", browser},
                                           {"vivaldi", browser},
                                           {"Brave", other}, // only the vendor folder names the browser
                                           {"Homebrew", developer},
                                           {"pip-tools", developer},
                                           {"com.example.app", bundle},
                                           {"telecom.service", bundle},
                                           {"Company", other},
                                           {"Spotify", other}}) {
        EXPECT_EQ(cacheColor(c.name), c.colour) << c.name;
    }
}

} // namespace
} // namespace sorvane
