#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <set>
#include <sorvane/core/Paths.h>
#include <sorvane/services/platform/MountInfo.h>

namespace sorvane::platform {
namespace {

// Kernel, pseudo and image file systems: never a volume the user keeps files on.
constexpr std::array<std::string_view, 30> hiddenTypes{
    "autofs",  "binfmt_misc", "bpf",        "cgroup",          "cgroup2",     "configfs",
    "debugfs", "devpts",      "devtmpfs",   "efivarfs",        "fusectl",     "hugetlbfs",
    "mqueue",  "nfsd",        "nsfs",       "overlay",         "proc",        "pstore",
    "ramfs",   "rootfs",      "rpc_pipefs", "securityfs",      "selinuxfs",   "squashfs",
    "sysfs",   "tmpfs",       "tracefs",    "fuse.gvfsd-fuse", "fuse.portal", "fuse.snapfuse"};

// The kernel's and the system's own trees; removable media mounted under /run/media stay visible.
constexpr std::array<std::string_view, 6> systemTrees{"/proc", "/sys", "/dev", "/run", "/boot", "/snap"};
constexpr std::string_view removableMediaTree = "/run/media";

constexpr std::array<std::string_view, 10> networkTypes{
    "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph", "glusterfs", "davfs", "fuse.sshfs", "fuse.rclone"};

bool contains(const auto& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool isOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

// mountinfo writes space, tab, line feed and backslash as "\ooo".
std::string unescaped(std::string_view field) {
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctalDigit(field[i + 1]) &&
            isOctalDigit(field[i + 2]) && isOctalDigit(field[i + 3])) {
            const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            if (value <= std::numeric_limits<unsigned char>::max()) {
                text.push_back(static_cast<char>(static_cast<unsigned char>(value)));
                i += 3;
                continue;
            }
        }
        text.push_back(field[i]);
    }
    return text;
}

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        if (end > start) {
            fields.push_back(line.substr(start, end - start));
        }
        start = end + 1;
    }
    return fields;
}

bool hasOption(std::string_view options, std::string_view wanted) {
    std::size_t start = 0;
    while (start <= options.size()) {
        const std::size_t end = std::min(options.find(',', start), options.size());
        if (options.substr(start, end - start) == wanted) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

bool isNetworkType(std::string_view type) {
    return type.starts_with("nfs") || contains(networkTypes, type);
}

bool isInSystemTree(std::string_view mountPoint) {
    if (paths::isSameOrDescendant(mountPoint, removableMediaTree)) {
        return false;
    }
    return std::any_of(systemTrees.begin(), systemTrees.end(),
                       [&](std::string_view tree) { return paths::isSameOrDescendant(mountPoint, tree); });
}

// A bind mount shows a folder inside a file system already mounted elsewhere. Btrfs subvolumes have a
// root other than "/" too, but each is mounted as a volume of its own.
bool isBindOfFolder(const MountInfoEntry& entry) {
    return entry.root != "/" && entry.fileSystemType != "btrfs";
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<std::int64_t> signedCapacity(std::uint64_t bytes) {
    return static_cast<std::int64_t>(
        std::min<std::uint64_t>(bytes, std::numeric_limits<std::int64_t>::max()));
}

} // namespace

std::vector<MountInfoEntry> parseMountInfo(std::string_view text) {
    std::vector<MountInfoEntry> entries;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const auto fields = splitFields(text.substr(start, end - start));
        start = end + 1;
        // id, parent, device, root, mount point, options, optional fields..., "-", type, source, super
        // options
        const auto separator = std::find(fields.begin() + std::min<std::ptrdiff_t>(6, std::ssize(fields)),
                                         fields.end(), std::string_view{"-"});
        if (fields.size() < 9 || separator == fields.end() || fields.end() - separator < 3) {
            continue;
        }
        entries.push_back(
            {.device = std::string{fields[2]},
             .root = unescaped(fields[3]),
             .mountPoint = unescaped(fields[4]),
             .mountOptions = std::string{fields[5]},
             .fileSystemType = unescaped(separator[1]),
             .source = unescaped(separator[2]),
             .superOptions = fields.end() - separator > 3 ? unescaped(separator[3]) : std::string{}});
    }
    return entries;
}

std::string formatDescription(std::string_view fileSystemType) {
    static const std::map<std::string_view, std::string_view> descriptions{
        {"vfat", "MS-DOS (FAT32)"},     {"exfat", "ExFAT"}, {"ntfs", "NTFS"}, {"ntfs3", "NTFS"},
        {"hfsplus", "Mac OS Extended"}, {"apfs", "APFS"},   {"cifs", "SMB"},  {"smb3", "SMB"}};
    if (const auto found = descriptions.find(fileSystemType); found != descriptions.end()) {
        return std::string{found->second};
    }
    if (fileSystemType.starts_with("nfs")) {
        return "NFS";
    }
    return std::string{fileSystemType};
}

std::string decodedDeviceLabel(std::string_view linkName) {
    std::string label;
    label.reserve(linkName.size());
    for (std::size_t i = 0; i < linkName.size(); ++i) {
        if (linkName[i] == '\\' && i + 3 < linkName.size() && linkName[i + 1] == 'x' &&
            hexValue(linkName[i + 2]) >= 0 && hexValue(linkName[i + 3]) >= 0) {
            label.push_back(static_cast<char>(hexValue(linkName[i + 2]) * 16 + hexValue(linkName[i + 3])));
            i += 3;
            continue;
        }
        label.push_back(linkName[i]);
    }
    return label;
}

VolumeCapacities capacitiesFromBlocks(std::uint64_t blocks, std::uint64_t freeBlocks,
                                      std::uint64_t availableBlocks, std::uint64_t blockSize) {
    const std::uint64_t usedBlocks = blocks - std::min(freeBlocks, blocks);
    return {.total = (usedBlocks + availableBlocks) * blockSize, .available = availableBlocks * blockSize};
}

std::vector<VolumeResourceValues> describeVisibleVolumes(const std::vector<MountInfoEntry>& entries,
                                                         const VolumeLookups& lookups) {
    // A later mount on the same point hides the earlier one.
    std::map<std::string_view, std::size_t> lastOnMountPoint;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        lastOnMountPoint[entries[i].mountPoint] = i;
    }
    // The start-up volume is always listed and owns its device, so a bind of it elsewhere is a duplicate.
    std::set<std::string_view> listedDevices;
    if (const auto root = lastOnMountPoint.find("/"); root != lastOnMountPoint.end()) {
        listedDevices.insert(entries[root->second].device);
    }

    std::vector<VolumeResourceValues> volumes;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MountInfoEntry& entry = entries[i];
        if (lastOnMountPoint[entry.mountPoint] != i) {
            continue;
        }
        const bool isStartupVolume = entry.mountPoint == "/";
        if (!isStartupVolume) {
            if (contains(hiddenTypes, entry.fileSystemType) || isInSystemTree(entry.mountPoint) ||
                isBindOfFolder(entry) || !listedDevices.insert(entry.device).second) {
                continue;
            }
        }
        VolumeResourceValues volume;
        volume.path = entry.mountPoint;
        if (lookups.label) {
            volume.name = lookups.label(entry);
        }
        if (const auto capacities =
                lookups.capacities ? lookups.capacities(entry.mountPoint) : std::nullopt) {
            volume.totalCapacity = signedCapacity(capacities->total);
            volume.availableCapacity = signedCapacity(capacities->available);
        }
        volume.isBrowsable = true;
        volume.isLocal = !isNetworkType(entry.fileSystemType);
        volume.isReadOnly = hasOption(entry.mountOptions, "ro") || hasOption(entry.superOptions, "ro");
        volume.localizedFormatDescription = formatDescription(entry.fileSystemType);
        volumes.push_back(std::move(volume));
    }
    return volumes;
}

} // namespace sorvane::platform
