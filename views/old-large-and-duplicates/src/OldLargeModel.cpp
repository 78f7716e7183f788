#include <sorvane/core/CountedNoun.h>
#include <sorvane/views/old-large-and-duplicates/OldLargeModel.h>

#include <sorvane/views/kit/DateFormat.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

#include <algorithm>
#include <limits>

namespace sorvane::OldLargeModel {
namespace {

// Byte sums of a scan's files cannot overflow in practice; a hostile saved scan must not wrap.
std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max()
                                                             : a + b;
}

std::uint64_t sizeOf(const OldFileList& files) {
    std::uint64_t total = 0;
    for (const FileEntry& file : files) {
        total = saturatingAdd(total, file.size);
    }
    return total;
}

} // namespace

Summary summary(const OldFileList& files, const std::vector<OldFileGroup>& groups) {
    Summary figures;
    figures.totalBytes = sizeOf(files);
    for (const OldFileGroup& group : groups) {
        if (group.keep) {
            figures.keptBytes = saturatingAdd(figures.keptBytes, sizeOf(group.files));
        }
    }
    // Every group's files are old files, so the kept bytes never exceed the total; the bound only
    // guards the saturated case.
    figures.keptBytes = std::min(figures.keptBytes, figures.totalBytes);
    figures.reviewBytes = figures.totalBytes - figures.keptBytes;
    return figures;
}

std::string ageLabel(int minimumAgeDays) {
    if (minimumAgeDays == 365) {
        return "1 year";
    }
    return std::to_string(minimumAgeDays / 30) + "+ months";
}

std::string countLine(std::size_t fileCount, std::size_t groupCount) {
    return counted(fileCount, "large file", "large files") + " in " +
           counted(groupCount, "app or project", "apps and projects");
}

std::string footerLine(std::size_t oldCount, const std::optional<ScanResult>& result) {
    const std::size_t listed = result ? result->largestFiles.size() : 0;
    return "Showing " + counted(oldCount, "old file", "old files") + " from the scan\u2019s " +
           counted(listed, "largest file", "largest files") + ".";
}

std::string subtitle(const std::optional<ScanResult>& result, const std::string& home, Date now) {
    if (!result) {
        return "Uses your saved scan";
    }
    return "From the scan of " + WorkspaceStyle::shortPath(result->targetPath, home) + " \u00B7 " +
           DateFormat::relative(result->scannedAt, now);
}

std::uint64_t newestModification(const OldFileGroup& group) {
    std::uint64_t newest = 0;
    for (const FileEntry& file : group.files) {
        newest = std::max(newest, file.mtimeMs);
    }
    return newest;
}

std::uint64_t groupSize(const OldFileGroup& group) {
    return sizeOf(group.files);
}

std::vector<CleanupCandidate> candidates(const OldFileGroup& group) {
    std::vector<CleanupCandidate> queued;
    queued.reserve(group.files.size());
    for (const FileEntry& file : group.files) {
        queued.push_back(CleanupCandidate{file.path, file.name, file.size, file.allocated, file.category,
                                          NodeKind::file, false,
                                          ScannedState{file.mode, false, file.size, file.mtimeMs}});
    }
    return queued;
}

} // namespace sorvane::OldLargeModel
