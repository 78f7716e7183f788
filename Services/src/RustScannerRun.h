#pragma once
// One scanner helper run, from launch to exit: registers the helper with the controller, cuts its
// standard output into records for the callbacks, drains its standard error, and reaps it.

#include <chrono>
#include <sorvane/core/ScannerService.h>
#include <sorvane/services/ScannerProcessController.h>
#include <sorvane/services/platform/ChildProcess.h>
#include <stop_token>

namespace sorvane {

struct RustScannerRunRequest {
    platform::LaunchRequest launch;
    ScannerProcessController::Token token = 0;
    std::chrono::milliseconds terminationGracePeriod{0};
};

// Returns the last result record; throws RustScannerError, or CancellationError when `stop` was
// requested (checked before the first read, after each read's lines and after the helper exited).
[[nodiscard]] ScanResult runScanner(ScannerProcessController& controller,
                                    const RustScannerRunRequest& request,
                                    const ScannerService::ProgressCallback& onProgress,
                                    const ScannerService::SnapshotCallback& onSnapshot,
                                    const std::stop_token& stop);

} // namespace sorvane
