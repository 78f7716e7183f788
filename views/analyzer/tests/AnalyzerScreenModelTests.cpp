// The Analyzer screen's derived values: the selection rule, the banner, the retry target, the summary's
// figures, the chips, the map's tree and the rings' hit rule.

#include <sorvane/views/analyzer/AnalyzerScreenModel.h>

#include "LargestFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvane {
namespace {

using Kind = AnalyzerItem::Kind;
using namespace AnalyzerScreenModel;

constexpr std::uint64_t GB = 1'000'000'000;

AnalyzerItem item(const std::string& id, Kind kind, std::uint64_t size, std::vector<FileEntry> files = {}) {
    return AnalyzerItem{id, id + " title", "", std::move(files), size, kind};
}

std::vector<std::string> ids(const std::vector<AnalyzerItem>& items) {
    std::vector<std::string> out;
    for (const auto& each : items) {
        out.push_back(each.id);
    }
    return out;
}

struct SelectionCase {
    const char* name;
    std::vector<AnalyzerItem> items;
    std::optional<std::string> selectedID;
    std::optional<std::string> inspected; // selectedItem
    std::optional<std::string> onMap;     // mapSelection
};

class Selection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(Selection, FollowsTheChoiceThenTheFallbacks) {
    const auto& c = GetParam();
    const AnalyzerItem* chosen = selectedItem(c.items, c.selectedID);
    EXPECT_EQ(chosen != nullptr ? std::optional{chosen->id} : std::nullopt, c.inspected);
    EXPECT_EQ(mapSelection(c.items, c.selectedID), c.onMap);
}

INSTANTIATE_TEST_SUITE_P(
    AnalyzerScreenModel, Selection,
    ::testing::Values(
        SelectionCase{"an empty list has nothing", {}, std::nullopt, std::nullopt, std::nullopt},
        SelectionCase{"the first Docker item, wherever it stands",
                      {item("/a", Kind::file, 9), item("remainder", Kind::remainder, 8),
                       item("docker", Kind::docker, 2)},
                      std::nullopt,
                      "docker",
                      "docker"},
        SelectionCase{
            "else the first that is not the remainder",
            {item("remainder", Kind::remainder, 9), item("/a", Kind::file, 3), item("/b", Kind::file, 2)},
            std::nullopt,
            "/a",
            "/a"},
        SelectionCase{"else the only item",
                      {item("remainder", Kind::remainder, 9)},
                      std::nullopt,
                      "remainder",
                      "remainder"},
        SelectionCase{"a chosen item wins over the fallbacks",
                      {item("docker", Kind::docker, 9), item("/a", Kind::file, 3)},
                      "/a",
                      "/a",
                      "/a"},
        SelectionCase{"a choice naming no item: the inspector falls back, the map keeps the choice",
                      {item("docker", Kind::docker, 9), item("/a", Kind::file, 3)},
                      "/gone",
                      "docker",
                      "/gone"}));

ScanResult resultWith(bool cancelled, std::uint64_t errors, bool complete,
                      std::optional<std::vector<std::string>> skipped = std::nullopt) {
    ScanResult result;
    result.cancelled = cancelled;
    result.errors = errors;
    result.root.isComplete = complete;
    result.skippedCloudPaths = std::move(skipped);
    return result;
}

TEST(AnalyzerScreenModel, WarningTitleAndDetailByPriority) {
    struct Case {
        ScanResult result;
        bool shown;
        std::string title;
        std::string detail;
    };
    const std::string unavailable = "Some folders are unavailable or have not finished scanning.";
    const std::vector<Case> cases{
        {resultWith(false, 0, true), false, "Partial scan \u2014 folders still loading.", unavailable},
        {resultWith(true, 5, false), true, "Scan cancelled.", unavailable},
        {resultWith(false, 3, true), true, "Partial scan \u2014 3 items skipped.", unavailable},
        {resultWith(false, 0, false), true, "Partial scan \u2014 folders still loading.", unavailable},
        {resultWith(false, 1, true, std::vector<std::string>{}), true, "Partial scan \u2014 1 item skipped.",
         unavailable},
        {resultWith(false, 1, true, std::vector<std::string>{"/home/u/Cloud/Drive", "/x"}), true,
         "Partial scan \u2014 1 item skipped.",
         "A cloud location stopped responding: ~/Cloud/Drive. Sizes may be low."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(showsWarning(c.result), c.shown) << c.title;
        EXPECT_EQ(warningTitle(c.result), c.title);
        EXPECT_EQ(warningDetail(c.result, "/home/u"), c.detail) << c.title;
    }
    EXPECT_EQ(firstSkippedPath(cases[4].result), std::nullopt);
    EXPECT_EQ(firstSkippedPath(cases[5].result), "/home/u/Cloud/Drive");
}

TEST(AnalyzerScreenModel, RetryScansTheFolderOrTheParentOfAFileOrAnUnknownPath) {
    TreeNode file;
    file.path = "/t/Cloud/a.txt";
    file.kind = NodeKind::file;
    TreeNode cloud;
    cloud.path = "/t/Cloud";
    cloud.kind = NodeKind::dir;
    cloud.children = TreeNodeList{{file}};
    TreeNode root;
    root.path = "/t";
    root.kind = NodeKind::dir;
    root.children = TreeNodeList{{cloud}};
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/t/Cloud", "/t/Cloud"},
        {"/t/Cloud/a.txt", "/t/Cloud"},
        {"/t/Elsewhere/b", "/t/Elsewhere"},
        {"/t", "/t"},
        {"/other", "/"},
    };
    for (const auto& [path, scanned] : cases) {
        EXPECT_EQ(retryFolder(path, root), scanned) << path;
    }
}

TEST(AnalyzerScreenModel, TargetTitleNamesTheHomeFolderByItsRoot) {
    ScanResult home;
    home.targetPath = "/home/u";
    home.root.name = "u";
    ScanResult below = home;
    below.targetPath = "/home/u/Projects";
    ScanResult elsewhere = home;
    elsewhere.targetPath = "/srv/data";
    EXPECT_EQ(targetTitle(home, "/home/u"), "~/u");
    EXPECT_TRUE(isHomeTarget(home, "/home/u"));
    EXPECT_EQ(targetTitle(below, "/home/u"), "~/Projects");
    EXPECT_FALSE(isHomeTarget(below, "/home/u"));
    EXPECT_EQ(targetTitle(elsewhere, "/home/u"), "/srv/data");
}

TEST(AnalyzerScreenModel, SharesRoundHalvesAwayFromZero) {
    const std::vector<std::tuple<std::uint64_t, std::uint64_t, std::uint64_t>> cases{
        {1, 0, 0}, {1, 200, 1}, {1, 201, 0}, {2, 3, 67}, {1, 3, 33}, {40, 100, 40}, {5, 5, 100},
    };
    for (const auto& [size, total, share] : cases) {
        EXPECT_EQ(roundedShare(size, total), share) << size << " of " << total;
    }
}

struct SummaryCase {
    const char* name;
    std::vector<AnalyzerItem> items;
    std::uint64_t total;
    std::vector<std::string> highlights;
    std::uint64_t rest;
    std::optional<std::string> largest;
    std::uint64_t largestShare;
};

class SummaryFigures : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryFigures, Match) {
    const auto& c = GetParam();
    const Summary figures = summary(ScanResult{}, c.total, c.items, {});
    EXPECT_EQ(ids(figures.highlights), c.highlights);
    EXPECT_EQ(figures.rest, c.rest);
    EXPECT_EQ(figures.largest ? std::optional{figures.largest->id} : std::nullopt, c.largest);
    EXPECT_EQ(figures.largestShare, c.largestShare);
}

INSTANTIATE_TEST_SUITE_P(
    AnalyzerScreenModel, SummaryFigures,
    ::testing::Values(SummaryCase{"app items stand out; files do not while they exist",
                                  {item("remainder", Kind::remainder, 45 * GB),
                                   item("docker", Kind::docker, 40 * GB),
                                   item("android", Kind::android, 10 * GB), item("/f", Kind::file, 5 * GB)},
                                  100 * GB,
                                  {"docker", "android"},
                                  50 * GB,
                                  "docker",
                                  40},
                      SummaryCase{"files only: the three largest",
                                  {item("/a", Kind::file, 4), item("/b", Kind::file, 3),
                                   item("/c", Kind::file, 2), item("/d", Kind::file, 1)},
                                  20,
                                  {"/a", "/b", "/c"},
                                  11,
                                  "/a",
                                  20},
                      SummaryCase{"two files only: two highlights",
                                  {item("/a", Kind::file, 2), item("/b", Kind::file, 1)},
                                  3,
                                  {"/a", "/b"},
                                  0,
                                  "/a",
                                  67},
                      SummaryCase{"developer items become one aggregate",
                                  {item("/m", Kind::developer, 6), item("/x", Kind::file, 5),
                                   item("/n", Kind::developer, 3)},
                                  14,
                                  {"developer-summary"},
                                  5,
                                  "/m",
                                  43},
                      SummaryCase{"highlights over the total leave no rest",
                                  {item("docker", Kind::docker, 9)},
                                  5,
                                  {"docker"},
                                  0,
                                  "docker",
                                  180},
                      SummaryCase{"only the remainder: no highlight and no largest item",
                                  {item("remainder", Kind::remainder, 7)},
                                  7,
                                  {},
                                  7,
                                  std::nullopt,
                                  0}));

TEST(AnalyzerScreenModel, DeveloperAggregateJoinsFilesAndSizes) {
    const auto figures =
        summary(ScanResult{}, 100,
                {item("/m", Kind::developer, 6, {testsupport::largestFile("/m", 6)}),
                 item("sim", Kind::developer, 3,
                      {testsupport::largestFile("/s1", 2), testsupport::largestFile("/s2", 1)})},
                {});
    ASSERT_EQ(figures.highlights.size(), 1U);
    const AnalyzerItem& aggregate = figures.highlights.front();
    EXPECT_EQ(aggregate.title, "Dev & app data");
    EXPECT_EQ(aggregate.kind, Kind::developer);
    EXPECT_EQ(aggregate.size, 9U);
    EXPECT_EQ(aggregate.files.size(), 3U);
}

TEST(AnalyzerScreenModel, DiskShareUsesTheLongestHoldingVolumeAndTruncates) {
    auto volume = [](std::string path, std::optional<std::uint64_t> capacity) {
        MountedVolume v;
        v.path = std::move(path);
        v.totalCapacity = capacity;
        return v;
    };
    const std::vector<MountedVolume> volumes{volume("/", 1000), volume("/Volumes/Data", 2000),
                                             volume("/Volumes/Data2", std::nullopt)};
    const std::vector<std::tuple<std::string, std::uint64_t, std::optional<std::uint64_t>>> cases{
        {"/Users/someone", 999, 99},
        {"/Volumes/Data/Projects", 999, 49},
        {"/Volumes/Data", 1000, 50},
        {"/Volumes/DataArchive", 500, 50},
        {"/Volumes/Data2/x", 500, std::nullopt}, // no known capacity: no disk line
    };
    for (const auto& [target, total, share] : cases) {
        ScanResult result;
        result.targetPath = target;
        EXPECT_EQ(summary(result, total, {}, volumes).diskShare, share) << target;
    }
    EXPECT_EQ(diskVolume({}, "/x"), nullptr);
}

TEST(AnalyzerScreenModel, ChipsAreTheThirdToTheSeventhListedItem) {
    std::vector<AnalyzerItem> eight;
    for (int i = 0; i < 8; ++i) {
        eight.push_back(item("/" + std::to_string(i), Kind::file, static_cast<std::uint64_t>(20 - i)));
    }
    eight.insert(eight.begin() + 1, item("remainder", Kind::remainder, 19));
    EXPECT_EQ(ids(chips(eight)), (std::vector<std::string>{"/2", "/3", "/4", "/5", "/6"}));
    EXPECT_EQ(ids(chips({eight.begin(), eight.begin() + 4})), (std::vector<std::string>{"/2"}));
    EXPECT_TRUE(chips({eight.begin(), eight.begin() + 3}).empty());
    EXPECT_TRUE(chips({}).empty());
}

TEST(AnalyzerScreenModel, MapTreeHasOneChildPerItemKeyedByItsId) {
    const TreeNode root =
        mapTree({item("docker", Kind::docker, 6), item("remainder", Kind::remainder, 4)}, 10);
    EXPECT_EQ(root.path, "scan-groups");
    EXPECT_EQ(root.kind, NodeKind::dir);
    EXPECT_EQ(root.size, 10U);
    EXPECT_EQ(root.childCount, 2);
    ASSERT_EQ(root.childSpan().size(), 2U);
    EXPECT_EQ(root.childSpan()[0].path, "docker");
    EXPECT_EQ(root.childSpan()[0].name, "docker title");
    EXPECT_EQ(root.childSpan()[0].isAggregate, false);
    EXPECT_EQ(root.childSpan()[1].isAggregate, true);
    EXPECT_EQ(root.childSpan()[1].uid, unknownUid);
}

TEST(AnalyzerScreenModel, RingValueSelectsTheSliceThatHoldsIt) {
    const std::vector<AnalyzerItem> items{item("a", Kind::file, 10), item("b", Kind::file, 30),
                                          item("c", Kind::file, 60)};
    const std::vector<std::pair<double, std::optional<std::string>>> cases{
        {0, "a"}, {10, "a"}, {10.5, "b"}, {40, "b"}, {40.01, "c"}, {100, "c"}, {100.5, std::nullopt},
    };
    for (const auto& [value, chosen] : cases) {
        EXPECT_EQ(ringSelection(items, value), chosen) << value;
    }
    EXPECT_EQ(ringSelection({}, 0), std::nullopt);
}

} // namespace
} // namespace sorvane
