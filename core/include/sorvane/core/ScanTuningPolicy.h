#pragma once
// The one table from a volume's file system to the scanner's threads and profile.

#include <sorvane/core/ScanOptions.h>
#include <sorvane/core/VolumeFileSystem.h>

namespace sorvane::ScanTuningPolicy {

// apfs: 10 threads, "apfs-ssd"; exfat and fat: 2 threads, "external-fat-hdd"; others: the defaults.
// Always depth 6 with continuation.
[[nodiscard]] ScanOptions options(VolumeFileSystem fileSystem);

} // namespace sorvane::ScanTuningPolicy
