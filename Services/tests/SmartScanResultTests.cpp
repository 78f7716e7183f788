#include <sorvane/services/SmartScanResult.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace sorvane {
namespace {

// `allocated`: what the item takes on disk, its size unless it is sparse.
SmartScanItem item(std::string path, std::uint64_t size, std::optional<std::uint64_t> allocated = {}) {
    SmartScanItem result;
    result.path = std::move(path);
    result.size = size;
    result.allocated = allocated.value_or(size);
    return result;
}

// The caches hold a log that "Application Logs" lists too, and the selection may take both.
TEST(SmartScanResult, FiguresCountEachPlaceOnce) {
    struct Case {
        const char* name;
        std::vector<SmartScanCategory> categories;
        std::unordered_set<std::string> selection;
        std::uint64_t total;
        std::uint64_t safe;
        std::uint64_t selected;
    };
    const Case cases[] = {
        {"one item in two categories",
         {{"userCaches", "", "", "", true, {item("/h/.cache/a.log", 10), item("/h/.cache/b", 5)}},
          {"appLogs", "", "", "", true, {item("/h/.cache/a.log", 10)}}},
         {"/h/.cache/a.log"},
         15,
         15,
         10},
        {"an item inside a selected folder",
         {{"userCaches", "", "", "", true, {item("/h/.cache/app", 100)}},
          {"appLogs", "", "", "", true, {item("/h/.cache/app/log", 30), item("/h/.local/state/x.log", 7)}}},
         {"/h/.cache/app", "/h/.cache/app/log", "/h/.local/state/x.log"},
         107,
         107,
         107},
        {"the item inside selected without its folder",
         {{"userCaches", "", "", "", true, {item("/h/.cache/app", 100)}},
          {"appLogs", "", "", "", true, {item("/h/.cache/app/log", 30)}}},
         {"/h/.cache/app/log"},
         100,
         100,
         30},
        {"siblings sharing a name prefix",
         {{"appLogs", "", "", "", true, {item("/a/log", 1), item("/a/log2", 2), item("/a/log-x", 4)}},
          {"userCaches", "", "", "", true, {item("/a/log/x", 8)}}},
         {"/a/log", "/a/log2", "/a/log-x", "/a/log/x"},
         7,
         7,
         7},
        {"a safe item inside a place to review",
         {{"xcodeArchives", "", "", "", false, {item("/x", 50)}},
          {"appLogs", "", "", "", true, {item("/x/y.log", 20)}}},
         {"/x/y.log"},
         50,
         20,
         20},
        // Sizes are what items claim, the other figures what moving them frees.
        {"a sparse image with nothing written and a partly written one",
         {{"userCaches",
           "",
           "",
           "",
           true,
           {item("/h/.cache/ubuntu.iso", 21'474'836'480, 0), item("/h/.cache/vm.img", 1000, 300)}}},
         {"/h/.cache/ubuntu.iso", "/h/.cache/vm.img"},
         21'474'837'480,
         300,
         300},
        {"an empty selection", {{"userCaches", "", "", "", true, {item("/h/.cache/a", 3)}}}, {}, 3, 3, 0},
        {"no categories", {}, {"/h/.cache/a"}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const SmartScanResult result{c.categories, {}};
        EXPECT_EQ(result.totalBytes(), c.total) << c.name;
        EXPECT_EQ(result.safeBytes(), c.safe) << c.name;
        EXPECT_EQ(result.selectedBytes(c.selection), c.selected) << c.name;
    }
}

TEST(SmartScanResult, CategoryTotalCountsAnItemInsideAnotherOnce) {
    const SmartScanCategory logs{"appLogs", "",   "",
                                 "",        true, {item("/s/app/logs", 40), item("/s/app/logs/a.log", 10)}};
    EXPECT_EQ(logs.totalBytes(), 40U);
}

} // namespace
} // namespace sorvane
