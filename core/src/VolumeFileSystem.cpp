#include <sorvane/core/Text.h>
#include <sorvane/core/VolumeFileSystem.h>

#include <string>

namespace sorvane {

std::string_view title(VolumeFileSystem fileSystem) {
    switch (fileSystem) {
    case VolumeFileSystem::apfs:
        return "APFS";
    case VolumeFileSystem::hfs:
        return "Mac OS Extended";
    case VolumeFileSystem::exfat:
        return "exFAT";
    case VolumeFileSystem::fat:
        return "FAT";
    case VolumeFileSystem::ntfs:
        return "NTFS";
    case VolumeFileSystem::network:
        return "Network";
    case VolumeFileSystem::unknown:
        break;
    }
    return "Unknown";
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
    if (contains("macos") || contains("hfs")) {
        return VolumeFileSystem::hfs;
    }
    if (contains("msdos") || contains("fat32") || prepared == "fat") {
        return VolumeFileSystem::fat;
    }
    if (contains("ntfs")) {
        return VolumeFileSystem::ntfs;
    }
    if (contains("smb") || contains("afp") || contains("nfs")) {
        return VolumeFileSystem::network;
    }
    return VolumeFileSystem::unknown;
}

} // namespace sorvane
