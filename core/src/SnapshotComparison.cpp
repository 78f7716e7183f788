/*
 * Defines equality and hashing for a whole comparison so that the two agree. The scan ids and the
 * target path count as equal when they are canonically equivalent Unicode text, such as a composed
 * é and an e followed by a combining accent; the remaining fields are compared with their own
 * `==`. The lists are compared in order, so the same entries in another order make a different
 * comparison.
 */
#include <sorvane/core/HashCombine.h>
#include <sorvane/core/SnapshotComparison.h>
#include <sorvane/core/Text.h>

namespace sorvane {
namespace {

// The length goes in before the items, so neighbouring lists keep their boundary: [x] then []
// feeds 1, x, 0, while [] then [x] feeds 0, 1, x.
template <class T> void hashList(std::size_t& seed, const std::vector<T>& items) {
    hashCombine(seed, items.size());
    for (const T& item : items) {
        hashField(seed, item);
    }
}

} // namespace

bool operator==(const SnapshotComparison& a, const SnapshotComparison& b) {
    return text::canonicallyEqual(a.previousScanId, b.previousScanId) &&
           text::canonicallyEqual(a.currentScanId, b.currentScanId) &&
           text::canonicallyEqual(a.targetPath, b.targetPath) && a.previousScannedAt == b.previousScannedAt &&
           a.currentScannedAt == b.currentScannedAt && a.totalSizeDelta == b.totalSizeDelta &&
           a.totalAllocatedDelta == b.totalAllocatedDelta && a.totalFilesDelta == b.totalFilesDelta &&
           a.totalDirsDelta == b.totalDirsDelta && a.folderGrowth == b.folderGrowth &&
           a.newLargeFiles == b.newLargeFiles && a.deletedLargeFiles == b.deletedLargeFiles;
}

} // namespace sorvane

using namespace sorvane;

std::size_t std::hash<SnapshotComparison>::operator()(const SnapshotComparison& comparison) const {
    std::size_t seed = 0;
    // Equal objects must hash alike, so text that `operator==` compares canonically is hashed
    // canonically too; hashing the raw bytes would separate equal comparisons.
    hashCombine(seed, text::canonicalHash(comparison.previousScanId));
    hashCombine(seed, text::canonicalHash(comparison.currentScanId));
    hashCombine(seed, text::canonicalHash(comparison.targetPath));
    hashField(seed, comparison.previousScannedAt);
    hashField(seed, comparison.currentScannedAt);
    hashField(seed, comparison.totalSizeDelta);
    hashField(seed, comparison.totalAllocatedDelta);
    hashField(seed, comparison.totalFilesDelta);
    hashField(seed, comparison.totalDirsDelta);
    hashList(seed, comparison.folderGrowth);
    hashList(seed, comparison.newLargeFiles);
    hashList(seed, comparison.deletedLargeFiles);
    return seed;
}
