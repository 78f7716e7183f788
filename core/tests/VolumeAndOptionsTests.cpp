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
        {"HFS+", VolumeFileSystem::hfs},
        {"fuse.sshfs", VolumeFileSystem::unknown}, // holds "hfs", names no HFS
        {"ExFAT", VolumeFileSystem::exfat},
        {"MS-DOS (FAT32)", VolumeFileSystem::fat},
        {"MS-DOS (FAT16)", VolumeFileSystem::fat},
        {"FAT", VolumeFileSystem::fat},
        {"FAT16", VolumeFileSystem::unknown},
        {"Windows NT File System (NTFS)", VolumeFileSystem::ntfs},
        {"SMB (Server Message Block)", VolumeFileSystem::smb},
        {"SMB", VolumeFileSystem::smb},
        {"cifs", VolumeFileSystem::smb},
        {"AFP", VolumeFileSystem::network},
        {"NFS", VolumeFileSystem::nfs},
        {"ext4", VolumeFileSystem::ext4},
        {"ext3", VolumeFileSystem::ext3},
        {"ext2", VolumeFileSystem::ext2},
        {"btrfs", VolumeFileSystem::btrfs},
        {"XFS", VolumeFileSystem::xfs},
        {"zfs", VolumeFileSystem::zfs},
        {"f2fs", VolumeFileSystem::f2fs},
        {"fuse.unionfs", VolumeFileSystem::unknown}, // holds "nfs", names no NFS
        {"fuse.ext4fuse", VolumeFileSystem::unknown},
        {"fuseblk", VolumeFileSystem::unknown},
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
    EXPECT_EQ(fromRawValue<VolumeFileSystem>("ext4"), VolumeFileSystem::ext4);
    const std::pair<VolumeFileSystem, std::string_view> titles[] = {
        {VolumeFileSystem::apfs, "APFS"},   {VolumeFileSystem::hfs, "Mac OS Extended"},
        {VolumeFileSystem::exfat, "exFAT"}, {VolumeFileSystem::fat, "FAT"},
        {VolumeFileSystem::ntfs, "NTFS"},   {VolumeFileSystem::network, "Network"},
        {VolumeFileSystem::ext2, "ext2"},   {VolumeFileSystem::ext3, "ext3"},
        {VolumeFileSystem::ext4, "ext4"},   {VolumeFileSystem::btrfs, "Btrfs"},
        {VolumeFileSystem::xfs, "XFS"},     {VolumeFileSystem::zfs, "ZFS"},
        {VolumeFileSystem::f2fs, "F2FS"},   {VolumeFileSystem::nfs, "NFS"},
        {VolumeFileSystem::smb, "SMB"},     {VolumeFileSystem::unknown, "Unknown"},
    };
    EXPECT_EQ(allCases<VolumeFileSystem>().size(), std::size(titles)) << "every kind has its row";
    for (const auto& [kind, expected] : titles) {
        EXPECT_EQ(title(kind), expected) << rawValue(kind);
    }
}

// A kind without a title of its own shows the platform's name of the format, never "Unknown" when
// there is a name to show.
TEST(MountedVolume, FileSystemTitle) {
    const auto shown = [](VolumeFileSystem kind, std::string name) {
        MountedVolume volume{"v", "/v", 1, 1, kind, true, false};
        volume.fileSystemName = std::move(name);
        return volume.fileSystemTitle();
    };
    EXPECT_EQ(shown(VolumeFileSystem::unknown, "fuseblk"), "fuseblk");
    EXPECT_EQ(shown(VolumeFileSystem::unknown, ""), "Unknown");
    EXPECT_EQ(shown(VolumeFileSystem::ext4, "ext4"), "ext4");
    EXPECT_EQ(shown(VolumeFileSystem::fat, "MS-DOS (FAT32)"), "FAT");
}

// Of the space a user can use (used + available, as df counts it), truncated to a whole percent.
TEST(MountedVolume, PercentFull) {
    struct Case {
        std::optional<std::uint64_t> total;
        std::optional<std::uint64_t> available;
        int percent;
    };
    const Case cases[] = {
        {97, 73, 24},          // 24 / 97 = 24.7
        {1000, 1000, 0},       // nothing used
        {1000, 999, 0},        // 0.1 %
        {1000, 590, 41},       // exactly 41 %
        {1000, 100, 90},       // exactly 90 %
        {100'000, 10'001, 89}, // 89.999 %
        {1000, 1, 99},         // 99.9 %
        {1000, 0, 100},
        {0, 0, 0},
        {30, 100, 0}, // available above total: used unknown
        {std::nullopt, 5, 0},
        {18'000'000'000'000'000'000U, 1, 99}, // near the top of the range, no overflow
        {18'000'000'000'000'000'000U, 9'000'000'000'000'000'000U, 50},
    };
    for (const Case& c : cases) {
        const MountedVolume volume{"v", "/v", c.total, c.available, VolumeFileSystem::ext4, true, false};
        EXPECT_EQ(volume.percentFull(), c.percent)
            << c.total.value_or(0) << " total, " << c.available.value_or(0) << " available";
    }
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
    for (const auto kind :
         {VolumeFileSystem::hfs, VolumeFileSystem::ntfs, VolumeFileSystem::network, VolumeFileSystem::ext4,
          VolumeFileSystem::btrfs, VolumeFileSystem::nfs, VolumeFileSystem::smb, VolumeFileSystem::unknown}) {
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
