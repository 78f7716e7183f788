#include <sorvane/core/HashCombine.h>
#include <sorvane/core/RecentScan.h>
#include <sorvane/core/Text.h>

namespace sorvane {

RecentScan RecentScan::from(const ScanResult& result) {
    return {result.scanId,     result.targetPath, result.root.name, result.totalSize,
            result.totalFiles, result.totalDirs,  result.scannedAt, result.durationMs};
}

bool operator==(const RecentScan& a, const RecentScan& b) {
    return text::canonicallyEqual(a.id, b.id) && text::canonicallyEqual(a.targetPath, b.targetPath) &&
           text::canonicallyEqual(a.rootName, b.rootName) && a.totalSize == b.totalSize &&
           a.totalFiles == b.totalFiles && a.totalDirs == b.totalDirs && a.scannedAt == b.scannedAt &&
           a.durationMs == b.durationMs;
}

} // namespace sorvane

using namespace sorvane;

std::size_t std::hash<RecentScan>::operator()(const RecentScan& scan) const {
    std::size_t seed = 0;
    hashCombine(seed, text::canonicalHash(scan.id));
    hashCombine(seed, text::canonicalHash(scan.targetPath));
    hashCombine(seed, text::canonicalHash(scan.rootName));
    hashField(seed, scan.totalSize);
    hashField(seed, scan.totalFiles);
    hashField(seed, scan.totalDirs);
    hashField(seed, scan.scannedAt);
    hashField(seed, scan.durationMs);
    return seed;
}
