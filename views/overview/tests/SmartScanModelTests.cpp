// The Smart Scan screen's derived values, without a window.

#include "SmartScanSamples.h"

#include <gtest/gtest.h>
#include <sorvane/views/overview/SmartScanModel.h>

namespace sorvane {
namespace {

using namespace SmartScanModel;
using namespace testsupport;

MountedVolume volumeAt(std::string path, std::optional<std::uint64_t> total,
                       std::optional<std::uint64_t> available) {
    MountedVolume v;
    v.name = path;
    v.path = std::move(path);
    v.totalCapacity = total;
    v.availableCapacity = available;
    return v;
}

SmartScanResult sample() {
    return SmartScanResult{
        {smartCategory("userCaches", true,
                       {smartItem("/h/.cache/a", 1000), smartItem("/h/.cache/b", 500),
                        smartItem("/h/.cache/b/logs", 200)}),
         smartCategory("appLogs", true, {smartItem("/h/.cache/b/logs", 200), smartItem("/h/log/x", 30)}),
         smartCategory("installers", false, {smartItem("/h/Downloads/x.deb", 7000)})},
        {}};
}

TEST(SmartScanModelTests, TheStateFollowsProgressThenResult) {
    const std::optional<SmartScanProgress> running = SmartScanProgress{"Logs", 1, 6};
    EXPECT_EQ(content(running, sample()), Content::progress);
    EXPECT_EQ(content(std::nullopt, sample()), Content::result);
    EXPECT_EQ(content(std::nullopt, SmartScanResult{}), Content::result);
    EXPECT_EQ(content(std::nullopt, std::nullopt), Content::start);
}

TEST(SmartScanModelTests, SelectedBytesCountEachPlaceOnce) {
    struct Case {
        const char* name;
        Selection selected;
        std::uint64_t bytes;
    };
    const std::vector<Case> cases{
        {"nothing", {}, 0},
        {"paths no item has", {"/elsewhere"}, 0},
        {"one item", {"/h/.cache/a"}, 1000},
        {"an item listed in two categories", {"/h/.cache/b/logs"}, 200},
        {"a folder and what lies inside it", {"/h/.cache/b", "/h/.cache/b/logs"}, 500},
        {"a sibling whose name starts alike", {"/h/.cache/a", "/h/.cache/b"}, 1500},
        {"everything",
         {"/h/.cache/a", "/h/.cache/b", "/h/.cache/b/logs", "/h/log/x", "/h/Downloads/x.deb"},
         8530},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(selectedBytes(sample(), c.selected), c.bytes) << c.name;
    }
    EXPECT_EQ(selectedBytes(std::nullopt, {"/h/.cache/a"}), 0U);
}

TEST(SmartScanModelTests, TheProjectionIsMadeOnTheVolumeThatHoldsTheHomeFolder) {
    const std::vector<MountedVolume> volumes{volumeAt("/", 1000, 900), volumeAt("/home", 500, 100),
                                             volumeAt("/home2", 10, 1)};
    EXPECT_EQ(volumeHolding(volumes, "/home/ann")->path, "/home");
    EXPECT_EQ(volumeHolding(volumes, "/home")->path, "/home");
    EXPECT_EQ(volumeHolding(volumes, "/homestead/ann")->path, "/");
    EXPECT_FALSE(volumeHolding({volumeAt("/media/usb", 1, 1)}, "/home/ann"));
}

TEST(SmartScanModelTests, SummaryFigures) {
    struct Case {
        const char* name;
        std::optional<MountedVolume> volume;
        std::uint64_t selected;
        std::uint64_t used, reclaimable, projected;
    };
    const std::vector<Case> cases{
        {"room to reclaim", volumeAt("/", 1000, 400), 100, 600, 100, 500},
        {"more selected than used", volumeAt("/", 1000, 400), 5000, 600, 600, 1000},
        {"available above total", volumeAt("/", 100, 400), 50, 0, 0, 100},
        {"no volume", std::nullopt, 50, 0, 0, 0},
        {"no total", volumeAt("/", std::nullopt, 400), 50, 0, 0, 0},
        {"nothing selected", volumeAt("/", 1000, 400), 0, 600, 0, 400},
    };
    for (const auto& c : cases) {
        const SummaryFigures figures = summaryFigures(c.volume, c.selected, std::nullopt, {});
        EXPECT_EQ(figures.usedSpace, c.used) << c.name;
        EXPECT_EQ(figures.reclaimable, c.reclaimable) << c.name;
        EXPECT_EQ(figures.projectedFree, c.projected) << c.name;
    }
    const SummaryFigures counted = summaryFigures(std::nullopt, 0, sample(), {"/h/.cache/b/logs"});
    EXPECT_EQ(counted.selectedCategories, 2U);
    EXPECT_EQ(counted.categories, 3U);
    EXPECT_EQ(categoryCountLine(counted), "2 of 3 categories selected");
    EXPECT_EQ(categoryCountLine(summaryFigures(std::nullopt, 0, SmartScanResult{}, {})),
              "0 of 0 categories selected");
}

TEST(SmartScanModelTests, GroupsAndCardSelection) {
    EXPECT_EQ(safeSelection(sample()),
              (Selection{"/h/.cache/a", "/h/.cache/b", "/h/.cache/b/logs", "/h/log/x"}));
    EXPECT_TRUE(safeSelection(std::nullopt).empty());

    const SmartScanCategory caches = sample().categories[0];
    EXPECT_FALSE(allSelected(caches, {"/h/.cache/a", "/h/.cache/b"}));
    EXPECT_TRUE(allSelected(caches, {"/h/.cache/a", "/h/.cache/b", "/h/.cache/b/logs", "/x"}));
    EXPECT_FALSE(allSelected(smartCategory("none", true, {}), {"/x"}));
    EXPECT_EQ(withCategory({"/x", "/h/.cache/a"}, caches, true),
              (Selection{"/x", "/h/.cache/a", "/h/.cache/b", "/h/.cache/b/logs"}));
    EXPECT_EQ(withCategory({"/x", "/h/.cache/a"}, caches, false), (Selection{"/x"}));
}

TEST(SmartScanModelTests, ShortListsAndTheirFooter) {
    const auto withItems = [](std::size_t count) {
        SmartScanCategory c = smartCategory("k", true, {});
        for (std::size_t i = 0; i < count; ++i) {
            c.items.push_back(smartItem("/i/" + std::to_string(i), 1));
        }
        return c;
    };
    struct Case {
        std::size_t items;
        bool showAll;
        std::size_t shown, hidden;
    };
    for (const Case c : {Case{0, false, 0, 0}, Case{5, false, 5, 0}, Case{6, false, 5, 1},
                         Case{8, true, 8, 3}, Case{3000, false, 5, 2995}}) {
        EXPECT_EQ(shownItemCount(withItems(c.items), c.showAll), c.shown) << c.items;
        EXPECT_EQ(hiddenCount(withItems(c.items)), c.hidden) << c.items;
    }
    EXPECT_EQ(hiddenCountText(1), "1 more items");
}

TEST(SmartScanModelTests, Texts) {
    EXPECT_EQ(progressTitle({"Logs", 2, 6}), "Checking Logs\u2026");
    EXPECT_EQ(progressCount({"Logs", 2, 6}), "2 of 6 categories");
    EXPECT_EQ(progressCount({"Logs", 0, 0}), "0 of 0 categories");
    EXPECT_EQ(progressRange({"Logs", 0, 0}), 1);
    EXPECT_EQ(progressRange({"Logs", 0, 1}), 1);
    EXPECT_EQ(progressRange({"Logs", 0, 6}), 6);
    EXPECT_EQ(selectedLine(1'500'000), "1.5 MB selected");
    EXPECT_EQ(moveButtonText(0), "Move Zero KB to Trash");
    EXPECT_EQ(confirmationMessage(1'500'000), "1.5 MB will be moved to the Trash and can be restored there.");
    EXPECT_EQ(caption(std::nullopt), "Moved to Trash \u2014 restore anytime before you empty it");
    EXPECT_EQ(caption(std::string{"Moved 1 item to Trash."}), "Moved 1 item to Trash.");
    EXPECT_EQ(categorySymbol("userCaches"), "externaldrive");
    EXPECT_EQ(categorySymbol("appLogs"), "doc.text");
    EXPECT_EQ(categorySymbol("UserCaches"), "chevron.left.forwardslash.chevron.right");
    EXPECT_EQ(badgeTitle(true), "\u2667 Safe");
    EXPECT_EQ(badgeTitle(false), "\u25B3 Review");
}

} // namespace
} // namespace sorvane
