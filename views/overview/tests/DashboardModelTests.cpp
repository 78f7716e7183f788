#include <StoreTestSupport.h>
#include <gtest/gtest.h>
#include <limits>
#include <sorvane/core/Format.h>
#include <sorvane/views/overview/DashboardModel.h>

namespace sorvane::DashboardModel {
namespace {

MountedVolume vol(const std::string& path, std::optional<std::uint64_t> total = std::nullopt,
                  std::optional<std::uint64_t> available = std::nullopt) {
    return testsupport::volume(path, path, VolumeFileSystem::unknown, total, available);
}

RecentScan scanOf(const std::string& path, std::uint64_t size, std::string id = "s") {
    RecentScan scan;
    scan.id = std::move(id);
    scan.targetPath = path;
    scan.totalSize = size;
    return scan;
}

QuickCategory category(const std::string& key, std::uint64_t bytes, std::uint64_t items = 0) {
    QuickCategory c;
    c.key = key;
    c.bytes = bytes;
    c.allocated = bytes;
    c.itemCount = items;
    return c;
}

// A category of sparse files: they claim `bytes` and take `onDisk` on disk.
QuickCategory sparseCategory(const std::string& key, std::uint64_t bytes, std::uint64_t onDisk,
                             std::uint64_t items = 1) {
    QuickCategory c = category(key, bytes, items);
    c.allocated = onDisk;
    return c;
}

constexpr std::uint64_t twentyGiB = std::uint64_t{20} << 30U;

SmartScanResult smartScan(std::uint64_t safe, std::uint64_t unsafe) {
    SmartScanResult result;
    const auto add = [&](bool isSafe, std::uint64_t size) {
        if (size == 0) {
            return;
        }
        SmartScanCategory c;
        c.key = isSafe ? "userCaches" : "appLogs";
        c.isSafe = isSafe;
        SmartScanItem item;
        item.path = "/x/" + c.key;
        item.size = size;
        item.allocated = size;
        c.items.push_back(item);
        result.categories.push_back(c);
    };
    add(true, safe);
    add(false, unsafe);
    return result;
}

TEST(DashboardModelTests, HomeVolumeIsTheDeepestMountHoldingTheHomeFolder) {
    struct Case {
        std::vector<std::string> mounts;
        std::string home;
        std::string expected;
    };
    const std::vector<Case> cases{
        {{"/", "/media/usb"}, "/home/ann", "/"},
        {{"/", "/home", "/media/usb"}, "/home/ann", "/home"},
        {{"/", "/home", "/home/ann"}, "/home/ann", "/home/ann"},
        {{"/", "/ho"}, "/home/ann", "/"},   // a prefix of the text is not a parent folder
        {{"/media/usb"}, "/home/ann", "/"}, // nothing holds it
        {{}, "/home/ann", "/"},
    };
    for (const auto& c : cases) {
        std::vector<MountedVolume> volumes;
        for (const auto& m : c.mounts) {
            volumes.push_back(vol(m));
        }
        EXPECT_EQ(homeVolumePath(volumes, c.home), c.expected) << c.home;
    }
}

TEST(DashboardModelTests, VolumeFallsBackFromTheChoiceToTheHomeVolumeToTheFirst) {
    struct Case {
        const char* name;
        std::vector<MountedVolume> volumes;
        std::optional<std::string> selected;
        std::string homeVolume;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases{
        {"none mounted", {}, std::string{"/"}, "/", std::nullopt},
        {"one, not the root", {vol("/media/usb")}, std::nullopt, "/", "/media/usb"},
        {"no choice shows root", {vol("/media/a"), vol("/"), vol("/media/b")}, std::nullopt, "/", "/"},
        {"no choice, separate home", {vol("/"), vol("/home")}, std::nullopt, "/home", "/home"},
        {"no root: the first", {vol("/media/a"), vol("/media/b")}, std::nullopt, "/", "/media/a"},
        {"the choice", {vol("/"), vol("/media/b")}, std::string{"/media/b"}, "/", "/media/b"},
        {"chosen one unmounted", {vol("/"), vol("/media/a")}, std::string{"/media/b"}, "/", "/"},
        {"exact text only", {vol("/"), vol("/media/b")}, std::string{"/media/b/"}, "/", "/"},
    };
    for (const auto& c : cases) {
        const auto shown = volume(c.volumes, c.selected, c.homeVolume);
        ASSERT_EQ(shown.has_value(), c.expected.has_value()) << c.name;
        if (shown) {
            EXPECT_EQ(shown->path, *c.expected) << c.name;
        }
    }
}

TEST(DashboardModelTests, HomeScanIsTheNewestEntryOfExactlyTheHomePath) {
    const std::string home = "/home/ann";
    struct Case {
        const char* name;
        std::vector<RecentScan> scans;
        std::optional<std::string> expectedId;
    };
    const std::vector<Case> cases{
        {"none saved", {}, std::nullopt},
        {"another folder", {scanOf("/home/ann/Music", 1)}, std::nullopt},
        {"trailing slash", {scanOf("/home/ann/", 1)}, std::nullopt},
        {"other case", {scanOf("/home/Ann", 1)}, std::nullopt},
        {"newest of several", {scanOf("/tmp", 1, "a"), scanOf(home, 2, "b"), scanOf(home, 3, "c")}, "b"},
    };
    for (const auto& c : cases) {
        const auto found = homeScan(c.scans, home);
        ASSERT_EQ(found.has_value(), c.expectedId.has_value()) << c.name;
        if (found) {
            EXPECT_EQ(found->id, *c.expectedId) << c.name;
        }
    }
}

TEST(DashboardModelTests, ReclaimablePrefersTheSmartScanThenTheJunkCategory) {
    struct Case {
        const char* name;
        std::optional<SmartScanResult> smart;
        std::vector<QuickCategory> categories;
        std::uint64_t expected;
    };
    const std::vector<Case> cases{
        {"nothing known", std::nullopt, {}, 0},
        {"no junk category", std::nullopt, {category("trash", 9), category("downloads", 8)}, 0},
        {"junk category", std::nullopt, {category("trash", 9), category("junk", 7), category("junk", 5)}, 7},
        {"smart scan's safe part", smartScan(40, 60), {category("junk", 7)}, 40},
        {"smart scan with nothing safe", smartScan(0, 60), {category("junk", 7)}, 0},
        {"junk of sparse files counts what it takes on disk",
         std::nullopt,
         {sparseCategory("junk", twentyGiB, 4096)},
         4096},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reclaimable(c.smart, c.categories), c.expected) << c.name;
    }
}

TEST(DashboardModelTests, StorageFiguresSplitTheUsedSpaceWithoutNegativeParts) {
    constexpr auto max = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        const char* name;
        MountedVolume volume;
        std::optional<RecentScan> home;
        std::uint64_t reclaimable;
        bool holdsHome;
        StorageFigures expected;
    };
    // total, available, used, homeUsed, reclaimPart, percent, headline, homePart, systemAndOther
    const std::vector<Case> cases{
        {"no capacities", vol("/"), std::nullopt, 5, true, {0, 0, 0, 0, 0, 0, 5, 0, 0}},
        {"total only", vol("/", 100), std::nullopt, 0, true, {100, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"free above capacity",
         vol("/", 100, 150),
         scanOf("/h", 30),
         9,
         true,
         {100, 150, 0, 0, 0, 0, 9, 0, 0}},
        {"zero capacity", vol("/", 0, 0), scanOf("/h", 30), 9, true, {0, 0, 0, 0, 0, 0, 9, 0, 0}},
        {"exactly 90 %", vol("/", 100, 10), std::nullopt, 0, true, {100, 10, 90, 0, 0, 90, 0, 0, 90}},
        {"89.99 % truncates",
         vol("/", 10000, 1001),
         std::nullopt,
         0,
         true,
         {10000, 1001, 8999, 0, 0, 89, 0, 0, 8999}},
        {"99.9 %", vol("/", 1000, 1), std::nullopt, 0, true, {1000, 1, 999, 0, 0, 99, 0, 0, 999}},
        {"0.1 %", vol("/", 1000, 999), std::nullopt, 0, true, {1000, 999, 1, 0, 0, 0, 0, 0, 1}},
        {"home and reclaim",
         vol("/", 1000, 400),
         scanOf("/h", 300),
         50,
         true,
         {1000, 400, 600, 300, 50, 60, 50, 250, 300}},
        {"home larger than used",
         vol("/", 1000, 400),
         scanOf("/h", 900),
         50,
         true,
         {1000, 400, 600, 600, 50, 60, 50, 550, 0}},
        {"reclaim larger than home",
         vol("/", 1000, 400),
         scanOf("/h", 30),
         50,
         true,
         {1000, 400, 600, 30, 30, 60, 50, 0, 570}},
        {"not the home volume: no home part",
         vol("/media/usb", 1000, 400),
         scanOf("/h", 300),
         50,
         false,
         {1000, 400, 600, 0, 0, 60, 0, 0, 600}},
        {"the home volume other than /",
         vol("/home", 1000, 400),
         scanOf("/h", 300),
         50,
         true,
         {1000, 400, 600, 300, 50, 60, 50, 250, 300}},
        {"huge figures",
         vol("/", max, 0),
         scanOf("/h", max),
         max,
         true,
         {max, 0, max, max, max, 100, max, 0, 0}},
    };
    for (const auto& c : cases) {
        const StorageFigures f = storageFigures(c.volume, c.home, c.reclaimable, c.holdsHome);
        EXPECT_EQ(f, c.expected) << c.name;
        EXPECT_EQ(f.homePart + f.reclaimPart + f.systemAndOther, f.used) << c.name;
    }
}

TEST(DashboardModelTests, PercentBadgeTurnsOrangeFromNinety) {
    EXPECT_EQ(percentFullTitle(87), "87% full");
    EXPECT_EQ(percentFullTitle(0), "0% full");
    EXPECT_FALSE(isNearlyFull(89));
    EXPECT_TRUE(isNearlyFull(90));
}

TEST(DashboardModelTests, CleanupCardsShowWhatTheLastRefreshMeasured) {
    using Texts = std::array<std::string, 3>; // size, detail, call to action
    struct Case {
        const char* name;
        std::vector<QuickCategory> categories;
        bool hasHomeScan;
        std::array<Texts, 4> expected;
    };
    const Texts unknown{"—", "Not scanned yet", "Scan →"};
    const std::vector<Case> cases{
        {"before any refresh", {}, false, {unknown, unknown, unknown, unknown}},
        {"with a home scan", {}, true, {unknown, unknown, {"—", "From your saved scan", "Scan →"}, unknown}},
        {"measured",
         {category("trash", 5, 5), category("downloads", 0, 0), category("junk", 1'500'000, 12345)},
         false,
         {Texts{formatByteCount(1'500'000), "12345 items", "Review →"},
          Texts{formatByteCount(0), "0 items", "Review →"}, unknown, unknown}},
        {"one file",
         {category("junk", 10, 1)},
         false,
         {Texts{formatByteCount(10), "1 items", "Review →"}, unknown, unknown, unknown}},
        {"sparse files show their size, as the rail's badge does",
         {sparseCategory("downloads", twentyGiB, 0), sparseCategory("junk", twentyGiB, 8192, 2)},
         false,
         {Texts{formatByteCount(twentyGiB), "2 items", "Review →"},
          Texts{formatByteCount(twentyGiB), "1 items", "Review →"}, unknown, unknown}},
    };
    const std::array sections{AppSection::junk, AppSection::downloads, AppSection::oldLarge,
                              AppSection::duplicates};
    for (const auto& c : cases) {
        const auto cards = cleanupCards(c.categories, c.hasHomeScan);
        ASSERT_EQ(cards.size(), 4U);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(cards[i].section, sections[i]) << c.name;
            EXPECT_EQ((Texts{cards[i].sizeText, cards[i].detailText, cards[i].callToAction}), c.expected[i])
                << c.name << " card " << i;
            EXPECT_EQ(cards[i].emphasised, i == 0) << c.name;
        }
    }
}

Date utc(int y, unsigned m, unsigned d, int hour = 0) {
    return Date{std::chrono::sys_days{std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d}}} +
           std::chrono::hours{hour};
}

FreeSpaceSnapshot reading(std::string date, std::uint64_t free) {
    return {std::move(date), free, 1000};
}

TEST(DashboardModelTests, HistoryWindowKeepsTheLastThirtyDaysOfTheShownVolume) {
    const Date now = utc(2026, 12, 21, 12);
    EXPECT_EQ(historyCutoff(now), "2026-11-21");
    EXPECT_EQ(historyCutoff(utc(2026, 3, 1, 0)), "2026-01-30");

    FreeSpaceHistoryStore::History history{
        {"/",
         {reading("2026-11-20", 1), reading("2026-11-21", 50), reading("2026-12-01", 40),
          reading("2026-12-01", 45), reading("2026-12-25", 60), reading("garbage", 70)}},
        {"/media/usb", {reading("2026-12-20", 9)}},
    };
    struct Case {
        const char* name;
        std::optional<MountedVolume> volume;
        std::vector<std::string> dates;
        std::optional<std::uint64_t> lowest;
        bool chart;
    };
    const std::vector<Case> cases{
        // older than the cutoff out, the cutoff day in, duplicates, the future and unreadable dates in
        {"no volume reads /",
         std::nullopt,
         {"2026-11-21", "2026-12-01", "2026-12-01", "2026-12-25", "garbage"},
         40,
         true},
        {"one reading", vol("/media/usb"), {"2026-12-20"}, 9, false},
        {"no entry", vol("/home"), {}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const HistoryWindow window = historyWindow(history, c.volume, now);
        std::vector<std::string> dates;
        for (const auto& s : window.snapshots) {
            dates.push_back(s.date);
        }
        EXPECT_EQ(dates, c.dates) << c.name;
        EXPECT_EQ(window.lowestFree, c.lowest) << c.name;
        EXPECT_EQ(window.showsChart(), c.chart) << c.name;
    }
}

TEST(DashboardModelTests, ChartPointsAreUtcMidnightsInDecimalGigabytes) {
    const Date now = utc(2026, 12, 21, 12);
    struct Case {
        std::string date;
        Date x;
    };
    const std::vector<Case> cases{
        {"2026-12-01", utc(2026, 12, 1)},
        {"2024-02-29", utc(2024, 2, 29)},
        {"2026-02-30", now},
        {"2026-1-01", now},
        {"garbage", now},
        {"", now},
        {"2026-12-01x", now},
        {"+026-12-01", now},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chartPoint(reading(c.date, 2'500'000'000), now), (ChartPoint{c.x, 2.5})) << c.date;
    }
}

} // namespace
} // namespace sorvane::DashboardModel
