#include <sorvane/core/MountedVolume.h>
#include <sorvane/core/ScanTuningPolicy.h>
#include <sorvane/core/ScannerService.h>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

TEST(VolumeFileSystem, InferFromFormatDescription) {
    const std::pair<std::optional<std::string_view>, VolumeFileSystem> cases[] = {
        {"APFS", VolumeFileSystem::apfs},
        {"APFS (Case-sensitive, Encrypted)", VolumeFileSystem::apfs},
        {"Mac OS Extended (Journaled)", VolumeFileSystem::hfs},
        {"ExFAT", VolumeFileSystem::exfat},
        {"MS-DOS (FAT32)", VolumeFileSystem::fat},
        {"MS-DOS (FAT16)", VolumeFileSystem::fat},
        {"FAT", VolumeFileSystem::fat},
        {"FAT16", VolumeFileSystem::unknown},
        {"Windows NT File System (NTFS)", VolumeFileSystem::ntfs},
        {"SMB (Server Message Block)", VolumeFileSystem::network},
        {"AFP", VolumeFileSystem::network},
        {"NFS", VolumeFileSystem::network},
        {"ext4", VolumeFileSystem::unknown},
        {"", VolumeFileSystem::unknown},
        {std::nullopt, VolumeFileSystem::unknown},
    };
    for (const auto& [description, kind] : cases) {
        EXPECT_EQ(inferVolumeFileSystem(description), kind) << description.value_or("<none>");
    }
}

TEST(VolumeFileSystem, RawValuesAndTitles) {
    EXPECT_EQ(fromRawValue<VolumeFileSystem>("APFS"), std::nullopt);
    EXPECT_EQ(fromRawValue<VolumeFileSystem>("apfs"), VolumeFileSystem::apfs);
    EXPECT_EQ(title(VolumeFileSystem::hfs), "Mac OS Extended");
    EXPECT_EQ(title(VolumeFileSystem::exfat), "exFAT");
    EXPECT_EQ(allCases<VolumeFileSystem>().size(), 7U);
}

TEST(MountedVolume, UsedCapacity) {
    const auto used = [](std::optional<std::uint64_t> total, std::optional<std::uint64_t> available) {
        return MountedVolume{"v", "/v", total, available, VolumeFileSystem::apfs, true, false}.usedCapacity();
    };
    EXPECT_EQ(used(100, 30), 70U);
    EXPECT_EQ(used(30, 30), 0U);
    EXPECT_EQ(used(30, 100), std::nullopt);
    EXPECT_EQ(used(std::nullopt, 30), std::nullopt);
    EXPECT_EQ(used(100, std::nullopt), std::nullopt);
}

TEST(MountedVolume, IdentityIsPath) {
    const MountedVolume a{"A", "/Volumes/x", 1, 1, VolumeFileSystem::apfs, true, false};
    MountedVolume b = a;
    b.name = "B";
    EXPECT_EQ(a.id(), b.id());
    EXPECT_NE(a, b);
}

TEST(ScanTuningPolicy, OptionsPerFileSystem) {
    const ScanOptions apfs = ScanTuningPolicy::options(VolumeFileSystem::apfs);
    EXPECT_EQ(apfs, (ScanOptions{10, "apfs-ssd", 6, true}));
    for (const auto kind : {VolumeFileSystem::exfat, VolumeFileSystem::fat}) {
        EXPECT_EQ(ScanTuningPolicy::options(kind), (ScanOptions{2, "external-fat-hdd", 6, true}));
        EXPECT_TRUE(ScanTuningPolicy::options(kind).isHDDOptimized());
    }
    for (const auto kind : {VolumeFileSystem::hfs, VolumeFileSystem::ntfs, VolumeFileSystem::network,
                            VolumeFileSystem::unknown}) {
        EXPECT_EQ(ScanTuningPolicy::options(kind), ScanOptions::defaults());
    }
}

TEST(ScanOptions, DepthAndProfile) {
    EXPECT_EQ((ScanOptions{std::nullopt, std::nullopt, -3, true}).maxDepth, 0);
    EXPECT_FALSE(ScanOptions::defaults().isHDDOptimized());
    EXPECT_FALSE((ScanOptions{2, "apfs-ssd", 6, true}).isHDDOptimized());
    EXPECT_FALSE((ScanOptions{2, "External-FAT-HDD", 6, true}).isHDDOptimized());
    const ScanOptions defaults = ScanOptions::defaults();
    EXPECT_EQ(defaults.maxDepth, 6);
    EXPECT_TRUE(defaults.continueAfterInitialDepth);
    EXPECT_FALSE(defaults.maxThreads || defaults.profileName);
}

// Records what the convenience forms hand to the one real scan operation.
class RecordingScanner : public ScannerService {
public:
    ScanResult scan(const std::string& scanId, const std::string&, const ScanOptions& options,
                    const ProgressCallback& onProgress, const SnapshotCallback& onSnapshot,
                    std::stop_token) override {
        seenOptions = options;
        onProgress(ScanProgress{scanId, 1, 1, 1, "/", false, false});
        onSnapshot(ScanResult{});
        if (fail) {
            throw Error{"The scanner failed."};
        }
        ScanResult result;
        result.scanId = scanId;
        return result;
    }
    void pauseScan() override {}
    void resumeScan() override {}
    void cancelScan() override {}

    std::optional<ScanOptions> seenOptions;
    bool fail = false;
};

TEST(ScannerService, ConvenienceFormsUseDefaultsAndDropSnapshots) {
    RecordingScanner scanner;
    ScannerService& service = scanner;
    int progressCount = 0;
    const ScanResult result = service.scan("id", "/t", [&](const ScanProgress&) { ++progressCount; }, {});
    EXPECT_EQ(result.scanId, "id");
    EXPECT_EQ(scanner.seenOptions, ScanOptions::defaults());
    EXPECT_EQ(progressCount, 1);

    const ScanOptions deep{std::nullopt, std::nullopt, 99, false};
    (void)service.scan("id", "/t", deep, [](const ScanProgress&) {}, {});
    EXPECT_EQ(scanner.seenOptions, deep);

    scanner.fail = true;
    EXPECT_THROW((void)service.scan("id", "/t", [](const ScanProgress&) {}, {}), Error);
}

} // namespace
} // namespace sorvane
