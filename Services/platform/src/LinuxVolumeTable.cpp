// The volume table on Linux: /proc/self/mountinfo, device labels from /dev/disk/by-label, statvfs.
#include <filesystem>
#include <fstream>
#include <map>
#include <sorvane/services/platform/MountEventSource.h>
#include <sorvane/services/platform/MountInfo.h>
#include <sorvane/services/platform/VolumeTable.h>
#include <sstream>
#include <sys/statvfs.h>

namespace sorvane::platform {
namespace {

std::string readWholeFile(const char* path) {
    std::ifstream file{path, std::ios::binary};
    std::ostringstream text;
    text << file.rdbuf();
    return std::move(text).str();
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

// udev names the links after the label with unsafe bytes written as "\xHH".
std::string decodedLabel(std::string_view linkName) {
    std::string label;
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

std::string resolved(const std::filesystem::path& path) {
    std::error_code error;
    const auto canonical = std::filesystem::canonical(path, error);
    return error ? path.string() : canonical.string();
}

// Device node (links resolved) to label.
std::map<std::string, std::string> deviceLabels() {
    std::map<std::string, std::string> labels;
    std::error_code error;
    for (const auto& link :
         std::filesystem::directory_iterator{MountEventSource::defaultLabelFolder, error}) {
        labels.emplace(resolved(link.path()), decodedLabel(link.path().filename().string()));
    }
    return labels;
}

std::optional<VolumeCapacities> capacities(const std::string& mountPoint) {
    struct statvfs info {};
    if (::statvfs(mountPoint.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return VolumeCapacities{.total = static_cast<std::uint64_t>(info.f_blocks) * info.f_frsize,
                            .available = static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize};
}

} // namespace

std::vector<VolumeResourceValues> VolumeTable::mountedVolumes() {
    const auto labels = deviceLabels();
    const VolumeLookups lookups{
        .label = [&](const std::string& source) -> std::optional<std::string> {
            if (!source.starts_with("/dev/")) {
                return std::nullopt;
            }
            const auto found = labels.find(resolved(source));
            return found == labels.end() ? std::nullopt : std::optional{found->second};
        },
        .capacities = capacities,
    };
    return describeVisibleVolumes(parseMountInfo(readWholeFile("/proc/self/mountinfo")), lookups);
}

} // namespace sorvane::platform
