#pragma once
// The file-system kinds of mounted volumes, their display titles, and the rule that derives a kind
// from a volume's format description.

#include <sorvane/core/RawValueEnum.h>

#include <optional>
#include <string_view>

namespace sorvane {

// The macOS kinds first, then the Linux ones; `network` is any other network file system.
enum class VolumeFileSystem {
    apfs,
    hfs,
    exfat,
    fat,
    ntfs,
    network,
    ext2,
    ext3,
    ext4,
    btrfs,
    xfs,
    zfs,
    f2fs,
    nfs,
    smb,
    unknown
};

template <> struct RawValues<VolumeFileSystem> {
    static constexpr std::array<std::pair<VolumeFileSystem, std::string_view>, 16> table{{
        {VolumeFileSystem::apfs, "apfs"},
        {VolumeFileSystem::hfs, "hfs"},
        {VolumeFileSystem::exfat, "exfat"},
        {VolumeFileSystem::fat, "fat"},
        {VolumeFileSystem::ntfs, "ntfs"},
        {VolumeFileSystem::network, "network"},
        {VolumeFileSystem::ext2, "ext2"},
        {VolumeFileSystem::ext3, "ext3"},
        {VolumeFileSystem::ext4, "ext4"},
        {VolumeFileSystem::btrfs, "btrfs"},
        {VolumeFileSystem::xfs, "xfs"},
        {VolumeFileSystem::zfs, "zfs"},
        {VolumeFileSystem::f2fs, "f2fs"},
        {VolumeFileSystem::nfs, "nfs"},
        {VolumeFileSystem::smb, "smb"},
        {VolumeFileSystem::unknown, "unknown"},
    }};
};

// "APFS", "Mac OS Extended", "exFAT", "FAT", "NTFS", "Network", "ext4", "Btrfs", "NFS", "SMB", ...,
// "Unknown".
[[nodiscard]] std::string_view title(VolumeFileSystem fileSystem);

// The kind a format description names ("MS-DOS (FAT32)" is fat, "ExFAT" exfat, "ext4" ext4); unknown
// otherwise.
[[nodiscard]] VolumeFileSystem inferVolumeFileSystem(std::optional<std::string_view> formatDescription);

} // namespace sorvane
