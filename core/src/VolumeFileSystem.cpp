#include <sorvane/core/Text.h>
#include <sorvane/core/VolumeFileSystem.h>

#include <algorithm>
#include <array>
#include <string>

namespace sorvane {
namespace {

struct KindTitle {
    VolumeFileSystem kind;
    std::string_view title;
};

// What the volume lists show after a volume's name. Linux file systems are titled as their own
// tools and documentation write them: the ext family in lower case, each generation by its own name.
constexpr std::array<KindTitle, 16> titles{{
    {VolumeFileSystem::apfs, "APFS"},
    {VolumeFileSystem::hfs, "Mac OS Extended"},
    {VolumeFileSystem::exfat, "exFAT"},
    {VolumeFileSystem::fat, "FAT"},
    {VolumeFileSystem::ntfs, "NTFS"},
    {VolumeFileSystem::network, "Network"},
    {VolumeFileSystem::ext2, "ext2"},
    {VolumeFileSystem::ext3, "ext3"},
    {VolumeFileSystem::ext4, "ext4"},
    {VolumeFileSystem::btrfs, "Btrfs"},
    {VolumeFileSystem::xfs, "XFS"},
    {VolumeFileSystem::zfs, "ZFS"},
    {VolumeFileSystem::f2fs, "F2FS"},
    {VolumeFileSystem::nfs, "NFS"},
    {VolumeFileSystem::smb, "SMB"},
    {VolumeFileSystem::unknown, "Unknown"},
}};

struct TypeName {
    std::string_view name;
    VolumeFileSystem kind;
};

// Linux names its file systems by short type names, which the description carries as they are; the
// whole (lower-cased) description must be the name, so "fuse.ext4fuse" stays unknown.
constexpr std::array<TypeName, 7> linuxTypeNames{{
    {"ext2", VolumeFileSystem::ext2},
    {"ext3", VolumeFileSystem::ext3},
    {"ext4", VolumeFileSystem::ext4},
    {"btrfs", VolumeFileSystem::btrfs},
    {"xfs", VolumeFileSystem::xfs},
    {"zfs", VolumeFileSystem::zfs},
    {"f2fs", VolumeFileSystem::f2fs},
}};

} // namespace

std::string_view title(VolumeFileSystem fileSystem) {
    const auto found = std::find_if(titles.begin(), titles.end(),
                                    [&](const KindTitle& row) { return row.kind == fileSystem; });
    return found != titles.end() ? found->title : "Unknown";
}

VolumeFileSystem inferVolumeFileSystem(std::optional<std::string_view> formatDescription) {
    std::string prepared;
    for (const char c : text::lowercased(formatDescription.value_or(""))) {
        if (c != '-' && c != ' ') {
            prepared += c;
        }
    }
    const auto contains = [&prepared](std::string_view part) {
        return prepared.find(part) != std::string::npos;
    };
    if (contains("exfat")) {
        return VolumeFileSystem::exfat;
    }
    if (contains("apfs")) {
        return VolumeFileSystem::apfs;
    }
    // Anchored: "sshfs" holds "hfs".
    if (contains("macos") || prepared.starts_with("hfs")) {
        return VolumeFileSystem::hfs;
    }
    if (contains("msdos") || contains("fat32") || prepared == "fat") {
        return VolumeFileSystem::fat;
    }
    if (contains("ntfs")) {
        return VolumeFileSystem::ntfs;
    }
    // Anchored too: "unionfs" holds "nfs".
    if (prepared.starts_with("smb") || prepared == "cifs") {
        return VolumeFileSystem::smb;
    }
    if (prepared.starts_with("nfs")) {
        return VolumeFileSystem::nfs;
    }
    if (contains("afp")) {
        return VolumeFileSystem::network;
    }
    const auto linux = std::find_if(linuxTypeNames.begin(), linuxTypeNames.end(),
                                    [&](const TypeName& row) { return row.name == prepared; });
    return linux != linuxTypeNames.end() ? linux->kind : VolumeFileSystem::unknown;
}

} // namespace sorvane
