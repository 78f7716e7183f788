#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sorvane/services/LiveMountedVolumeProvider.h>
#include <sorvane/services/platform/MountEventSource.h>
#include <sorvane/services/platform/MountInfo.h>
#include <sorvane/testsupport/TemporaryFolder.h>

namespace sorvane {
namespace {

using platform::MountInfoEntry;
using platform::VolumeResourceValues;
using ::testing::ElementsAre;

// A laptop's mount table: system and pseudo file systems, a snap image, a bind of a folder and a second
// mount of the start-up disk, an exFAT stick whose name has a space, a network share, a read-only FAT
// card, a btrfs subvolume, a mount point mounted over, an NTFS disk under /run/media, and noise.
constexpr std::string_view laptop = R"(22 28 0:21 / /proc rw,relatime - proc proc rw
23 28 0:22 / /sys rw,relatime shared:2 - sysfs sysfs rw
24 28 0:6 / /dev rw,relatime shared:3 - devtmpfs udev rw,size=8000k
28 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw,errors=remount-ro
30 28 259:1 / /boot/efi rw,relatime shared:4 - vfat /dev/nvme0n1p1 rw,fmask=0077
40 28 0:45 / /run/user/1000 rw,nosuid,nodev shared:5 - tmpfs tmpfs rw,size=800k
41 28 7:3 / /snap/core/123 ro,nodev,relatime shared:20 - squashfs /dev/loop3 ro
42 28 0:46 / /tmp rw - tmpfs tmpfs rw
50 28 259:2 /srv/data /mnt/bind rw,relatime - ext4 /dev/nvme0n1p2 rw
51 28 259:2 / /mnt/again rw,relatime - ext4 /dev/nvme0n1p2 rw
60 28 8:17 / /media/me/My\040Stick rw,nosuid,nodev shared:30 master:2 - exfat /dev/sdb1 rw,uid=1000
61 28 0:60 / /mnt/nas rw,relatime - nfs4 server:/export rw,vers=4.2
62 28 8:33 / /media/me/OLDCAM ro,nosuid - vfat /dev/sdc1 ro
63 28 0:70 /@home /home rw,relatime - btrfs /dev/sda2 rw,subvol=/@home
70 28 8:49 / /mnt/over rw - ext4 /dev/sdd1 rw
71 28 8:65 / /mnt/over rw - xfs /dev/sde1 rw
80 28 8:81 / /run/media/me/Backup\134Disk rw - ntfs3 /dev/sdf1 rw
not a mountinfo line
)";

std::vector<VolumeResourceValues> visibleLaptopVolumes() {
    const platform::VolumeLookups lookups{
        .label = [](const MountInfoEntry& entry) -> std::optional<std::string> {
            return entry.source == "/dev/sdb1" ? std::optional<std::string>{"My Stick"} : std::nullopt;
        },
        .capacities = [](const std::string& mountPoint) -> std::optional<platform::VolumeCapacities> {
            if (mountPoint == "/mnt/nas") {
                return std::nullopt;
            }
            return platform::VolumeCapacities{1000, 400};
        },
    };
    return platform::describeVisibleVolumes(platform::parseMountInfo(laptop), lookups);
}

TEST(MountInfo, ParsesFieldsAndDecodesOctalEscapes) {
    const auto entries = platform::parseMountInfo(laptop);
    ASSERT_EQ(entries.size(), 17U) << "the malformed line is skipped";
    EXPECT_EQ(entries[10], (MountInfoEntry{"8:17", "/", "/media/me/My Stick", "rw,nosuid,nodev", "exfat",
                                           "/dev/sdb1", "rw,uid=1000"}));
    EXPECT_EQ(entries[16].mountPoint, "/run/media/me/Backup\\Disk");
    EXPECT_EQ(platform::parseMountInfo("1 0 8:1 /a\\011b /x\\040\\0412 rw - ext4 /dev/x rw\n")[0].mountPoint,
              "/x !2");
    EXPECT_EQ(platform::parseMountInfo("1 0 8:1 /a\\011b /x rw - ext4 /dev/x rw\n")[0].root, "/a\tb");
}

TEST(MountInfo, OnlyVolumesTheUserKeepsFilesOnAreVisible) {
    std::vector<std::string> paths;
    for (const auto& volume : visibleLaptopVolumes()) {
        paths.push_back(volume.path);
    }
    EXPECT_THAT(paths, ElementsAre("/", "/media/me/My Stick", "/mnt/nas", "/media/me/OLDCAM", "/home",
                                   "/mnt/over", "/run/media/me/Backup\\Disk"));
}

TEST(MountInfo, DescribesNameCapacityLocalityAndAccess) {
    const auto volumes = visibleLaptopVolumes();
    ASSERT_EQ(volumes.size(), 7U);
    const VolumeResourceValues& stick = volumes[1];
    EXPECT_EQ(stick.name, "My Stick");
    EXPECT_EQ(stick.totalCapacity, 1000);
    EXPECT_EQ(stick.availableCapacity, 400);
    EXPECT_EQ(stick.localizedFormatDescription, "ExFAT");
    EXPECT_EQ(stick.isLocal, true);
    EXPECT_EQ(stick.isReadOnly, false);

    const VolumeResourceValues& share = volumes[2];
    EXPECT_EQ(share.name, std::nullopt);
    EXPECT_EQ(share.totalCapacity, std::nullopt);
    EXPECT_EQ(share.isLocal, false);
    EXPECT_EQ(share.localizedFormatDescription, "NFS");

    EXPECT_EQ(volumes[3].isReadOnly, true);
    EXPECT_EQ(volumes[5].localizedFormatDescription, "xfs") << "the later mount on a point hides the earlier";
}

TEST(MountInfo, FormatDescriptionsNameTheKindTheVolumeRuleReads) {
    const std::vector<std::pair<std::string_view, VolumeFileSystem>> cases{
        {"vfat", VolumeFileSystem::fat},        {"exfat", VolumeFileSystem::exfat},
        {"ntfs", VolumeFileSystem::ntfs},       {"ntfs3", VolumeFileSystem::ntfs},
        {"hfsplus", VolumeFileSystem::hfs},     {"apfs", VolumeFileSystem::apfs},
        {"nfs", VolumeFileSystem::nfs},         {"nfs4", VolumeFileSystem::nfs},
        {"cifs", VolumeFileSystem::smb},        {"smb3", VolumeFileSystem::smb},
        {"ext4", VolumeFileSystem::ext4},       {"btrfs", VolumeFileSystem::btrfs},
        {"fuseblk", VolumeFileSystem::unknown},
    };
    for (const auto& [type, kind] : cases) {
        EXPECT_EQ(inferVolumeFileSystem(platform::formatDescription(type)), kind) << type;
    }
    EXPECT_EQ(platform::formatDescription("vfat"), "MS-DOS (FAT32)");
    EXPECT_EQ(platform::formatDescription("cifs"), "SMB");
}

// What the volume lists show after a volume's name, from the mount line to the listed volume.
TEST(MountInfo, EachMountedTypeShowsItsOwnTitle) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"ext4", "ext4"},
        {"ext3", "ext3"},
        {"ext2", "ext2"},
        {"btrfs", "Btrfs"},
        {"xfs", "XFS"},
        {"zfs", "ZFS"},
        {"f2fs", "F2FS"},
        {"nfs4", "NFS"},
        {"cifs", "SMB"},
        {"smb3", "SMB"},
        {"vfat", "FAT"},
        {"ntfs3", "NTFS"},
        {"exfat", "exFAT"},
        {"fuseblk", "fuseblk"}, // no title of its own: the type's name, not "Unknown"
        {"fuse.sshfs", "fuse.sshfs"},
    };
    for (const auto& [type, shown] : cases) {
        const std::string line = "40 28 8:1 / /mnt/disk rw - " + std::string{type} + " /dev/sdx1 rw\n";
        const auto volumes = LiveMountedVolumeProvider::volumes(
            platform::describeVisibleVolumes(platform::parseMountInfo(line), {}));
        ASSERT_EQ(volumes.size(), 1U) << type;
        EXPECT_EQ(volumes[0].fileSystemTitle(), shown) << type;
    }
}

// udev writes unsafe bytes of a label as "\xHH"; anything else stays as it is.
TEST(MountInfo, DeviceLabelsAreDecoded) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"My\\x20Disk", "My Disk"}, {"a\\x2fb", "a/b"},     {"caf\\xc3\\xa9", "caf\xC3\xA9"},
        {"Plain", "Plain"},         {"odd\\x2", "odd\\x2"}, // too short to be an escape
        {"odd\\xzz", "odd\\xzz"},                           // not hexadecimal
        {"end\\x41", "endA"},                               // an escape that ends the name
    };
    for (const auto& [link, label] : cases) {
        EXPECT_EQ(platform::decodedDeviceLabel(link), label) << link;
    }
}

// df's figures: the blocks reserved for the superuser are neither available nor used.
TEST(MountInfo, CapacitiesLeaveReservedBlocksOut) {
    struct Case {
        std::uint64_t blocks, freeBlocks, availableBlocks, blockSize;
        platform::VolumeCapacities expected;
    };
    const Case cases[] = {
        // 252 GB disk, 24 GB used, 155 GB reserved, 73 GB available: 24 of 97 GB used, df's 25 %.
        {252'000, 228'000, 73'000, 1'000'000, {97'000'000'000, 73'000'000'000}},
        {1000, 400, 350, 4096, {(600 + 350) * 4096ULL, 350 * 4096ULL}}, // the usual 5 % reserve
        {1000, 400, 400, 4096, {1000 * 4096ULL, 400 * 4096ULL}},        // nothing reserved
        {1000, 1000, 950, 512, {950 * 512ULL, 950 * 512ULL}},           // empty
        {1000, 50, 0, 512, {950 * 512ULL, 0}},                          // full to the user
        {1000, 1200, 1200, 512, {1200 * 512ULL, 1200 * 512ULL}},        // more free than blocks
        {0, 0, 0, 4096, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::capacitiesFromBlocks(c.blocks, c.freeBlocks, c.availableBlocks, c.blockSize),
                  c.expected)
            << c.blocks << " blocks, " << c.freeBlocks << " free, " << c.availableBlocks << " available";
    }
    MountedVolume root{"Computer", "/", 97'000'000'000, 73'000'000'000, VolumeFileSystem::ext4, true, false};
    EXPECT_EQ(root.percentFull(), 24);
}

VolumeResourceValues reported(std::string path, std::optional<std::string> name = std::nullopt) {
    VolumeResourceValues values;
    values.path = std::move(path);
    values.name = std::move(name);
    return values;
}

// The label comes from the device the mount line names, or from the device number when the line names
// no device node ("/dev/root"); the start-up volume without one is the computer's.
TEST(LiveMountedVolumeProvider, TheStartupVolumeIsNamedByItsLabelElseComputer) {
    const platform::VolumeLookups labelled{
        .label = [](const MountInfoEntry& entry) -> std::optional<std::string> {
            if (entry.source == "/dev/nvme0n1p2" || entry.device == "8:2") {
                return "Work\xC3\xA9";
            }
            return std::nullopt;
        },
        .capacities = {},
    };
    const auto rootName = [&](std::string_view line, const platform::VolumeLookups& lookups) {
        const auto volumes = LiveMountedVolumeProvider::volumes(
            platform::describeVisibleVolumes(platform::parseMountInfo(line), lookups));
        return volumes.empty() ? std::string{"<none>"} : volumes.front().name;
    };
    constexpr std::string_view byNode = "28 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n";
    constexpr std::string_view byNumber = "28 1 8:2 / / rw - ext4 /dev/root rw\n";
    EXPECT_EQ(rootName(byNode, labelled), "Work\xC3\xA9");
    EXPECT_EQ(rootName(byNumber, labelled), "Work\xC3\xA9");
    EXPECT_EQ(rootName(byNode, {}), "Computer");
    EXPECT_EQ(rootName("28 1 8:3 / / rw - ext4 /dev/sda3 rw\n", labelled), "Computer");
}

TEST(LiveMountedVolumeProvider, NamesFallBackToComputerOrTheLastComponent) {
    auto localized = reported("/media/b", "plain");
    localized.localizedName = "Localized";
    auto emptyName = reported("/media/c");
    emptyName.localizedName = "";
    const auto volumes =
        LiveMountedVolumeProvider::volumes({reported("/"), reported("/media/a"), localized, emptyName});
    std::vector<std::string> names;
    for (const auto& volume : volumes) {
        names.push_back(volume.name);
    }
    EXPECT_THAT(names, ElementsAre("Computer", "a", "c", "Localized"));
}

TEST(LiveMountedVolumeProvider, UnknownValuesGetTheirDefaults) {
    auto negative = reported("/media/x");
    negative.totalCapacity = -1;
    negative.availableCapacity = 5;
    negative.localizedFormatDescription = "MS-DOS (FAT32)";
    const auto volumes = LiveMountedVolumeProvider::volumes({negative});
    ASSERT_EQ(volumes.size(), 1U);
    EXPECT_EQ(volumes[0], (MountedVolume{"x", "/media/x", std::nullopt, 5, VolumeFileSystem::fat, true, false,
                                         "MS-DOS (FAT32)"}));
}

TEST(LiveMountedVolumeProvider, OrdersRootFirstThenLocalThenByNameNumbersByValue) {
    auto network = reported("/mnt/share", "Alpha");
    network.isLocal = false;
    auto root = reported("/", "System");
    root.isLocal = false;
    auto hidden = reported("/media/hidden", "Aaa");
    hidden.isBrowsable = false;
    const auto volumes = LiveMountedVolumeProvider::volumes(
        {network, reported("/media/d10", "disk 10"), hidden, reported("/media/d9", "Disk 9"), root,
         reported("/media/twin2", "Twin"), reported("/media/twin1", "twin")});
    std::vector<std::string> paths;
    for (const auto& volume : volumes) {
        paths.push_back(volume.path);
    }
    EXPECT_THAT(paths,
                ElementsAre("/", "/media/d9", "/media/d10", "/media/twin2", "/media/twin1", "/mnt/share"));
}

TEST(LiveMountedVolumeProvider, ListsThisMachinesStartupVolumeFirst) {
    const auto volumes = LiveMountedVolumeProvider{}.mountedVolumes();
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.front().path, "/");
    EXPECT_TRUE(volumes.front().totalCapacity.has_value());
}

TEST(MountEventSource, StopsAndJoinsWithoutAnEvent) {
    std::atomic<int> changes{0};
    {
        platform::MountEventSource source{[&] { ++changes; }};
        source.stop();
        source.stop();
    }
    {
        const platform::MountEventSource destroyedWhileWatching{[&] { ++changes; }};
    }
    EXPECT_EQ(changes.load(), 0);
}

// A relabel touches no mount, only the label folder's links; the folder may also appear only later.
TEST(MountEventSource, ReportsChangesOfTheLabelFolder) {
    const testfolders::TemporaryFolder disk;
    const std::filesystem::path labels = disk.path() / "by-label";
    std::atomic<int> changes{0};
    const platform::MountEventSource source{[&] { ++changes; }, labels.string()};
    const auto reported = [&](const std::function<void()>& change) {
        const int before = changes.load();
        change();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds{5};
        while (changes.load() == before && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds{2});
        }
        return changes.load() > before;
    };
    // Give the watcher time to arm before the first change.
    std::this_thread::sleep_for(std::chrono::milliseconds{50});
    EXPECT_TRUE(reported([&] { std::filesystem::create_directory(labels); })) << "the folder appears";
    std::this_thread::sleep_for(std::chrono::milliseconds{20});
    EXPECT_TRUE(reported([&] { std::filesystem::create_symlink("../../sdb1", labels / "Old"); }))
        << "a label";
    EXPECT_TRUE(reported([&] { std::filesystem::rename(labels / "Old", labels / "New"); })) << "a relabel";
    EXPECT_TRUE(reported([&] { std::filesystem::remove(labels / "New"); })) << "a label goes";
    EXPECT_TRUE(reported([&] { std::filesystem::remove(labels); })) << "the folder goes";
    std::this_thread::sleep_for(std::chrono::milliseconds{20});
    EXPECT_TRUE(reported([&] {
        std::filesystem::create_directory(labels);
        std::filesystem::create_symlink("../../sdc1", labels / "Back");
    })) << "the folder comes back";
    std::this_thread::sleep_for(std::chrono::milliseconds{100});
    const int settled = changes.load();
    testfolders::writeText(disk.path() / "unrelated", "x");
    std::this_thread::sleep_for(std::chrono::milliseconds{100});
    EXPECT_EQ(changes.load(), settled) << "the parent's other entries are not label changes";
}

} // namespace
} // namespace sorvane
