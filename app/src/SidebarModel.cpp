#include <cmath>
#include <cstdio>
#include <sorvane/app/SidebarModel.h>
#include <sorvane/core/Format.h>

namespace sorvane::SidebarModel {

std::string durationString(double seconds) {
    const auto n = static_cast<long long>(std::llround(seconds));
    if (n < 60) {
        return std::to_string(n) + "s";
    }
    if (n < 3600) {
        return std::to_string(n / 60) + "m " + std::to_string(n % 60) + "s";
    }
    return std::to_string(n / 3600) + "h " + std::to_string((n / 60) % 60) + "m";
}

std::string rateString(double perSecond) {
    if (perSecond >= 100) {
        return std::to_string(std::llround(perSecond));
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", perSecond);
    return text;
}

bool capacitiesKnown(const MountedVolume& volume) {
    return volume.usedCapacity().has_value();
}

double usedFraction(const MountedVolume& volume) {
    if (!capacitiesKnown(volume) || *volume.totalCapacity == 0) {
        return 0;
    }
    return static_cast<double>(*volume.usedCapacity()) / static_cast<double>(*volume.totalCapacity);
}

std::optional<std::string> capacitySummary(const MountedVolume& volume) {
    if (!capacitiesKnown(volume)) {
        return std::nullopt;
    }
    return formatByteCount(*volume.usedCapacity()) + " of " + formatByteCount(*volume.totalCapacity);
}

std::string capacityAccessibilityLabel(const MountedVolume& volume) {
    return capacitySummary(volume).value_or("") + " used, " +
           formatByteCount(volume.availableCapacity.value_or(0)) + " free";
}

std::string fileSystemLine(const MountedVolume& volume) {
    std::string line = volume.fileSystemTitle();
    if (volume.isReadOnly) {
        line += "  Read-only";
    }
    if (!volume.isLocal) {
        line += "  Network";
    }
    return line;
}

std::string_view volumeSymbol(const MountedVolume& volume) {
    if (!volume.isLocal) {
        return "network";
    }
    return volume.path == "/" ? "internaldrive" : "externaldrive";
}

bool clickOpensRecentScan(const std::optional<ScanPreflightAdvice>& advice) {
    return advice && advice->recommendsRecentScan && advice->severity == ScanPreflightSeverity::warning;
}

bool showsProgress(bool hasProgress, const std::optional<ScanResult>& result, bool scanning,
                   bool backgroundLoading) {
    return hasProgress && (!result || scanning || (backgroundLoading && !result->root.isComplete));
}

} // namespace sorvane::SidebarModel
