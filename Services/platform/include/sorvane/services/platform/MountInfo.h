#pragma once
// Linux's mount table (/proc/self/mountinfo) and the rules that turn it into the visible volumes:
// pseudo and kernel file systems, system trees, bind duplicates and snap images are hidden; names come
// from device labels; Linux type names become the format descriptions the volume-kind rule reads.

#include <cstdint>
#include <functional>
#include <optional>
#include <sorvane/services/platform/VolumeTable.h>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::platform {

// One line of mountinfo, with the octal escapes ("\040" for a space) decoded.
struct MountInfoEntry {
    std::string device; // "major:minor"
    std::string root;   // the folder of the file system mounted here ("/" unless a bind mount)
    std::string mountPoint;
    std::string mountOptions;
    std::string fileSystemType;
    std::string source;
    std::string superOptions;

    friend bool operator==(const MountInfoEntry&, const MountInfoEntry&) = default;
};

// Lines that do not have the mountinfo shape are skipped.
[[nodiscard]] std::vector<MountInfoEntry> parseMountInfo(std::string_view text);

// vfat "MS-DOS (FAT32)", exfat "ExFAT", ntfs and ntfs3 "NTFS", hfsplus "Mac OS Extended", apfs "APFS",
// nfs* "NFS", cifs and smb3 "SMB"; any other type is described by its own name.
[[nodiscard]] std::string formatDescription(std::string_view fileSystemType);

// A device label as udev spells it in the name of its /dev/disk/by-label link, with the bytes it
// escapes ("\x20" for a space, "\x2f" for "/") decoded.
[[nodiscard]] std::string decodedDeviceLabel(std::string_view linkName);

// The space of a volume as `df` reads it; total = used + available.
struct VolumeCapacities {
    std::uint64_t total = 0;
    std::uint64_t available = 0; // to an unprivileged user

    friend bool operator==(const VolumeCapacities&, const VolumeCapacities&) = default;
};

// statvfs's figures (f_blocks, f_bfree, f_bavail, f_frsize). The blocks the file system reserves for
// the superuser are neither free to the user nor space the user has used, so they count in neither
// figure and the total is what is used plus what is available, as `df` computes its "Use%".
[[nodiscard]] VolumeCapacities capacitiesFromBlocks(std::uint64_t blocks, std::uint64_t freeBlocks,
                                                    std::uint64_t availableBlocks, std::uint64_t blockSize);

// Where the description of the visible volumes gets what mountinfo does not say.
struct VolumeLookups {
    // The label of the file system mounted by `entry` (found by its source device, or by its device
    // number when the source names no device node, as "/dev/root" does).
    std::function<std::optional<std::string>(const MountInfoEntry& entry)> label;
    std::function<std::optional<VolumeCapacities>(const std::string& mountPoint)> capacities;
};

// The visible volumes among `entries`, in their order.
[[nodiscard]] std::vector<VolumeResourceValues>
describeVisibleVolumes(const std::vector<MountInfoEntry>& entries, const VolumeLookups& lookups);

} // namespace sorvane::platform
