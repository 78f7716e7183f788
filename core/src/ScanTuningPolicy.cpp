#include <sorvane/core/ScanTuningPolicy.h>

namespace sorvane {

ScanOptions ScanTuningPolicy::options(VolumeFileSystem fileSystem) {
    switch (fileSystem) {
    case VolumeFileSystem::apfs:
        return {10, "apfs-ssd", ScanOptions::initialDepth, true};
    case VolumeFileSystem::exfat:
    case VolumeFileSystem::fat:
        return {2, "external-fat-hdd", ScanOptions::initialDepth, true};
    case VolumeFileSystem::hfs:
    case VolumeFileSystem::ntfs:
    case VolumeFileSystem::network:
    case VolumeFileSystem::ext2:
    case VolumeFileSystem::ext3:
    case VolumeFileSystem::ext4:
    case VolumeFileSystem::btrfs:
    case VolumeFileSystem::xfs:
    case VolumeFileSystem::zfs:
    case VolumeFileSystem::f2fs:
    case VolumeFileSystem::nfs:
    case VolumeFileSystem::smb:
    case VolumeFileSystem::unknown:
        break;
    }
    return ScanOptions::defaults();
}

} // namespace sorvane
