#include <sorvane/core/ScanPreflightAdvisor.h>
#include <sorvane/core/ScanTuningPolicy.h>

#include <string>

namespace sorvane {
namespace {

// Full scans of FAT and exFAT external drives read metadata file by file; "/" is never such a drive.
bool isSlowVolume(const MountedVolume& volume) {
    return volume.isLocal && volume.path != "/" &&
           (volume.fileSystem == VolumeFileSystem::exfat || volume.fileSystem == VolumeFileSystem::fat);
}

void appendSentence(std::string& detail, std::string_view sentence) {
    if (!detail.empty()) {
        detail += ' ';
    }
    detail += sentence;
}

} // namespace

std::optional<ScanPreflightAdvice>
ScanPreflightAdvisor::advice(const MountedVolume& volume, const std::optional<RecentScan>& recentScan) const {
    const bool slow = isSlowVolume(volume);
    const bool heavy = recentScan && (recentScan->durationMs >= slowScanDurationMs ||
                                      recentScan->totalFiles >= largeScanFileCount);
    if (!slow && !heavy) {
        return std::nullopt;
    }
    std::string detail;
    if (slow) {
        appendSentence(detail,
                       std::string{title(volume.fileSystem)} +
                           " external volumes can be slow because full scans require metadata reads for "
                           "every file.");
    }
    if (recentScan) {
        appendSentence(detail,
                       "A saved scan for this path is available and can be opened without rescanning.");
    }
    if (heavy) {
        appendSentence(detail, "The last scan walked " + std::to_string(recentScan->totalFiles) +
                                   " files and took " + std::to_string(recentScan->durationMs) + " ms.");
    }
    return ScanPreflightAdvice{
        .title = recentScan ? "Recent scan available" : "Full scan may be slow",
        .detail = std::move(detail),
        .severity = ScanPreflightSeverity::warning,
        .recommendsRecentScan = recentScan.has_value(),
        .recommendedScanOptions = ScanTuningPolicy::options(volume.fileSystem),
    };
}

} // namespace sorvane
