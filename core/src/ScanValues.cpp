// Equality and hashing of the scan value types: field-wise, text by canonical equivalence.
#include <sorvane/core/FileEntry.h>
#include <sorvane/core/HashCombine.h>
#include <sorvane/core/ScanProgress.h>
#include <sorvane/core/ScanResult.h>
#include <sorvane/core/Text.h>

#include <algorithm>

namespace sorvane {
namespace {

bool sameText(const std::string& a, const std::string& b) {
    return text::canonicallyEqual(a, b);
}

void hashText(std::size_t& seed, const std::string& value) {
    hashCombine(seed, text::canonicalHash(value));
}

} // namespace

bool operator==(const FileEntry& a, const FileEntry& b) {
    return sameText(a.name, b.name) && sameText(a.path, b.path) && a.size == b.size &&
           a.allocated == b.allocated && a.category == b.category && a.mtimeMs == b.mtimeMs &&
           a.birthtimeMs == b.birthtimeMs && a.atimeMs == b.atimeMs && a.mode == b.mode && a.uid == b.uid;
}

bool operator==(const ScanProgress& a, const ScanProgress& b) {
    return sameText(a.scanId, b.scanId) && a.files == b.files && a.dirs == b.dirs && a.bytes == b.bytes &&
           sameText(a.currentPath, b.currentPath) && a.waiting == b.waiting && a.paused == b.paused &&
           a.done == b.done;
}

bool operator==(const ScanResult& a, const ScanResult& b) {
    const auto sameTextLists = [](const std::optional<std::vector<std::string>>& x,
                                  const std::optional<std::vector<std::string>>& y) {
        if (x.has_value() != y.has_value()) {
            return false;
        }
        return !x || std::ranges::equal(*x, *y, sameText);
    };
    return sameText(a.scanId, b.scanId) && sameText(a.targetPath, b.targetPath) && a.root == b.root &&
           a.totalSize == b.totalSize && a.totalAllocated == b.totalAllocated &&
           a.totalFiles == b.totalFiles && a.totalDirs == b.totalDirs && a.largestFiles == b.largestFiles &&
           a.errors == b.errors && a.cancelled == b.cancelled && a.durationMs == b.durationMs &&
           a.scannedAt == b.scannedAt && a.timings == b.timings &&
           sameTextLists(a.skippedCloudPaths, b.skippedCloudPaths);
}

} // namespace sorvane

using namespace sorvane;

std::size_t std::hash<FileEntry>::operator()(const FileEntry& entry) const {
    std::size_t seed = 0;
    hashText(seed, entry.name);
    hashText(seed, entry.path);
    hashField(seed, entry.size);
    hashField(seed, entry.allocated);
    hashField(seed, static_cast<int>(entry.category));
    hashField(seed, entry.mtimeMs);
    hashField(seed, entry.birthtimeMs);
    hashField(seed, entry.atimeMs);
    hashField(seed, entry.mode);
    hashField(seed, entry.uid);
    return seed;
}

std::size_t std::hash<ScanProgress>::operator()(const ScanProgress& progress) const {
    std::size_t seed = 0;
    hashText(seed, progress.scanId);
    hashField(seed, progress.files);
    hashField(seed, progress.dirs);
    hashField(seed, progress.bytes);
    hashText(seed, progress.currentPath);
    hashField(seed, progress.waiting);
    hashField(seed, progress.paused);
    hashField(seed, progress.done);
    return seed;
}

std::size_t std::hash<ScanTimings>::operator()(const ScanTimings& timings) const {
    std::size_t seed = 0;
    hashField(seed, timings.walkDurationMs);
    hashField(seed, timings.serializeDurationMs);
    return seed;
}

std::size_t std::hash<ScanResult>::operator()(const ScanResult& result) const {
    std::size_t seed = 0;
    hashText(seed, result.scanId);
    hashText(seed, result.targetPath);
    hashField(seed, result.root);
    hashField(seed, result.totalSize);
    hashField(seed, result.totalAllocated);
    hashField(seed, result.totalFiles);
    hashField(seed, result.totalDirs);
    hashCombine(seed, result.largestFiles.size());
    for (const FileEntry& entry : result.largestFiles) {
        hashField(seed, entry);
    }
    hashField(seed, result.errors);
    hashField(seed, result.cancelled);
    hashField(seed, result.durationMs);
    hashField(seed, result.scannedAt);
    hashField(seed, result.timings);
    hashCombine(seed, result.skippedCloudPaths ? result.skippedCloudPaths->size() + 1 : 0);
    if (result.skippedCloudPaths) {
        for (const std::string& path : *result.skippedCloudPaths) {
            hashText(seed, path);
        }
    }
    return seed;
}
