// The volume table on Linux: /proc/self/mountinfo, device labels from /dev/disk/by-label, statvfs.
#include <filesystem>
#include <fstream>
#include <map>
#include <sorvane/services/platform/MountEventSource.h>
#include <sorvane/services/platform/MountInfo.h>
#include <sorvane/services/platform/VolumeTable.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace sorvane::platform {
namespace {

std::string readWholeFile(const char* path) {
    std::ifstream file{path, std::ios::binary};
    std::ostringstream text;
    text << file.rdbuf();
    return std::move(text).str();
}

std::string resolved(const std::filesystem::path& path) {
    std::error_code error;
    const auto canonical = std::filesystem::canonical(path, error);
    return error ? path.string() : canonical.string();
}

// The labels of the labelled devices, by device node (links resolved) and by device number
// ("major:minor", as mountinfo writes it).
struct DeviceLabels {
    std::map<std::string, std::string> byNode;
    std::map<std::string, std::string> byNumber;
};

DeviceLabels deviceLabels() {
    DeviceLabels labels;
    std::error_code error;
    for (const auto& link :
         std::filesystem::directory_iterator{MountEventSource::defaultLabelFolder, error}) {
        std::string label = decodedDeviceLabel(link.path().filename().string());
        struct stat device {};
        if (::stat(link.path().c_str(), &device) == 0 && S_ISBLK(device.st_mode)) {
            labels.byNumber.emplace(
                std::to_string(major(device.st_rdev)) + ":" + std::to_string(minor(device.st_rdev)), label);
        }
        labels.byNode.emplace(resolved(link.path()), std::move(label));
    }
    return labels;
}

std::optional<VolumeCapacities> capacities(const std::string& mountPoint) {
    struct statvfs info {};
    if (::statvfs(mountPoint.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return capacitiesFromBlocks(info.f_blocks, info.f_bfree, info.f_bavail, info.f_frsize);
}

} // namespace

std::vector<VolumeResourceValues> VolumeTable::mountedVolumes() {
    const DeviceLabels labels = deviceLabels();
    const VolumeLookups lookups{
        .label = [&](const MountInfoEntry& entry) -> std::optional<std::string> {
            if (entry.source.starts_with("/dev/")) {
                if (const auto found = labels.byNode.find(resolved(entry.source));
                    found != labels.byNode.end()) {
                    return found->second;
                }
            }
            const auto found = labels.byNumber.find(entry.device);
            return found == labels.byNumber.end() ? std::nullopt : std::optional{found->second};
        },
        .capacities = capacities,
    };
    return describeVisibleVolumes(parseMountInfo(readWholeFile("/proc/self/mountinfo")), lookups);
}

} // namespace sorvane::platform
