#pragma once
// The scan back end the store drives: one scan at a time, with pause, resume and cancel.

#include <sorvane/core/Error.h>
#include <sorvane/core/ScanOptions.h>
#include <sorvane/core/ScanProgress.h>
#include <sorvane/core/ScanResult.h>

#include <functional>
#include <stop_token>
#include <string>

namespace sorvane {

class ScannerService {
public:
    // Both callbacks may be called on the implementation's threads; they must be safe from any thread.
    using ProgressCallback = std::function<void(const ScanProgress&)>;
    using SnapshotCallback = std::function<void(const ScanResult&)>;

    ScannerService() = default;
    ScannerService(const ScannerService&) = delete;
    ScannerService& operator=(const ScannerService&) = delete;
    virtual ~ScannerService() = default;

    // Blocks until the scan ends and returns its final result; throws the implementation's error, or
    // CancellationError when `stop` is requested.
    [[nodiscard]] virtual ScanResult scan(const std::string& scanId, const std::string& targetPath,
                                          const ScanOptions& options, const ProgressCallback& onProgress,
                                          const SnapshotCallback& onSnapshot, std::stop_token stop) = 0;

    // Control the running scan; callable from any thread while `scan` runs.
    virtual void pauseScan() = 0;
    virtual void resumeScan() = 0;
    virtual void cancelScan() = 0;

    // Convenience forms for callers that want no partial results (never overridden).
    [[nodiscard]] ScanResult scan(const std::string& scanId, const std::string& targetPath,
                                  const ProgressCallback& onProgress, std::stop_token stop) {
        return scan(scanId, targetPath, ScanOptions::defaults(), onProgress, std::move(stop));
    }
    [[nodiscard]] ScanResult scan(const std::string& scanId, const std::string& targetPath,
                                  const ScanOptions& options, const ProgressCallback& onProgress,
                                  std::stop_token stop) {
        return scan(
            scanId, targetPath, options, onProgress, [](const ScanResult&) {}, std::move(stop));
    }
};

} // namespace sorvane
