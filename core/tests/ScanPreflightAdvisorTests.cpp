/*
 * Checks when a volume earns advice before a full scan and what that advice says. One shared
 * advisor receives a made-up volume plus, in some cases, a saved scan; the tests compare the
 * title, detail text and scan options that come back. Two independent reasons lead to advice: a
 * slow local file system such as exFAT, or a saved scan costly enough to be worth reusing.
 */
#include <sorvane/core/ScanPreflightAdvisor.h>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

constexpr std::string_view slowExFat =
    "exFAT external volumes can be slow because full scans require metadata reads for every file.";
constexpr std::string_view savedScan =
    "A saved scan for this path is available and can be opened without rescanning.";

// Limits for a heavy saved scan: 300000 ms of duration, then 500000 files. Reaching either one is
// enough, and both bounds are inclusive.
const ScanPreflightAdvisor advisor{300000, 500000};

MountedVolume volume(VolumeFileSystem fileSystem, std::string path = "/media/disk", bool isLocal = true) {
    return MountedVolume{"Disk", std::move(path), 1000, 10, fileSystem, isLocal, false};
}

RecentScan recentScan(std::uint64_t files, std::uint64_t durationMs) {
    return RecentScan{"ID", "/media/disk", "disk", 1, files, 1, 1, durationMs};
}

TEST(ScanPreflightAdvisor, SlowVolumeWithoutSavedScan) {
    const auto advice = advisor.advice(volume(VolumeFileSystem::exfat), std::nullopt);
    ASSERT_TRUE(advice);
    EXPECT_EQ(advice->title, "Full scan may be slow");
    EXPECT_EQ(advice->detail, slowExFat);
    EXPECT_EQ(advice->severity, ScanPreflightSeverity::warning);
    EXPECT_FALSE(advice->recommendsRecentScan);
    EXPECT_EQ(advice->recommendedScanOptions, (ScanOptions{2, "external-fat-hdd", 6, true}));

    EXPECT_EQ(advisor.advice(volume(VolumeFileSystem::fat), std::nullopt)->detail,
              "FAT external volumes can be slow because full scans require metadata reads for every file.");
}

TEST(ScanPreflightAdvisor, SlowVolumeWithLightSavedScan) {
    // 1000 files in 2000 ms is far under both limits, so the detail says nothing of the last
    // scan's cost; the saved scan is offered because the volume itself is slow.
    const auto advice = advisor.advice(volume(VolumeFileSystem::exfat), recentScan(1000, 2000));
    ASSERT_TRUE(advice);
    EXPECT_EQ(advice->title, "Recent scan available");
    EXPECT_EQ(advice->detail, std::string{slowExFat} + " " + std::string{savedScan});
    EXPECT_TRUE(advice->recommendsRecentScan);
}

TEST(ScanPreflightAdvisor, HeavySavedScanOfAFastVolume) {
    const auto advice = advisor.advice(volume(VolumeFileSystem::apfs), recentScan(500000, 1000));
    ASSERT_TRUE(advice);
    EXPECT_EQ(advice->title, "Recent scan available");
    EXPECT_EQ(advice->detail,
              std::string{savedScan} + " The last scan walked 500000 files and took 1000 ms.");
    EXPECT_EQ(advice->recommendedScanOptions, (ScanOptions{10, "apfs-ssd", 6, true}));
}

TEST(ScanPreflightAdvisor, WhenThereIsNothingToAdvise) {
    struct Case {
        const char* what;
        MountedVolume volume;
        std::optional<RecentScan> scan;
        bool advised;
    };
    // FAT counts as slow for a local volume mounted away from the root, so the network and root
    // cases give no advice.
    const Case cases[] = {
        {"heavy by duration", volume(VolumeFileSystem::apfs), recentScan(1, 300000), true},
        {"just below both thresholds", volume(VolumeFileSystem::apfs), recentScan(499999, 299999), false},
        {"network FAT", volume(VolumeFileSystem::fat, "/net", false), std::nullopt, false},
        {"FAT at the root", volume(VolumeFileSystem::fat, "/"), std::nullopt, false},
        {"APFS without saved scan", volume(VolumeFileSystem::apfs), std::nullopt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(advisor.advice(c.volume, c.scan).has_value(), c.advised) << c.what;
    }
}

} // namespace
} // namespace sorvane
