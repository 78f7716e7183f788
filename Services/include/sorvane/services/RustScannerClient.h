#pragma once
// The scan back end that runs the scanner helper: for each scan it finds the helper, starts it with the
// scan's arguments and environment, streams its JSON records to the callbacks and returns its final
// result. Pause and resume are lines written to the helper; cancelling terminates it.

#include <chrono>
#include <memory>
#include <optional>
#include <sorvane/core/ScannerService.h>
#include <sorvane/services/ScannerProcessController.h>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

class RustScannerClient final : public ScannerService {
public:
    // Where the helper is looked for: the bundle locations in order, then the executable named by
    // DISK_SCANNER_RUST_BIN, then the development build.
    struct Locations {
        std::vector<std::string> bundle;
        std::optional<std::string> development;

        // A build tree and its helper, known only to a development build (the CMake option
        // SORVANE_DEVELOPMENT_HELPER); a build for packaging knows neither.
        struct DevelopmentBuild {
            std::optional<std::string> tree;
            std::optional<std::string> helper;
        };

        // "../libexec/sorvane/sorvane-scanner" beside the executable's folder (the installed layout),
        // and the build tree's helper only while `executable` itself lies inside that tree.
        [[nodiscard]] static Locations forExecutable(std::string_view executable,
                                                     const DevelopmentBuild& build);
        // For the running executable and this build.
        [[nodiscard]] static Locations standard();
    };

    // How long a helper that was asked to terminate because its scan is being torn down may take
    // before it is killed.
    static constexpr std::chrono::milliseconds defaultTerminationGracePeriod{3000};

    explicit RustScannerClient(
        std::shared_ptr<ScannerProcessController> controller, Locations locations = Locations::standard(),
        std::chrono::milliseconds terminationGracePeriod = defaultTerminationGracePeriod);

    // Runs one helper on the calling thread, which it occupies until the helper has exited; the
    // callbacks are called on it, one at a time, in the order of the helper's lines. Throws
    // RustScannerError, or CancellationError when `stop` was requested.
    [[nodiscard]] ScanResult scan(const std::string& scanId, const std::string& targetPath,
                                  const ScanOptions& options, const ProgressCallback& onProgress,
                                  const SnapshotCallback& onSnapshot, std::stop_token stop) override;
    using ScannerService::scan;

    void pauseScan() override;  // "pause" to the registered helper
    void resumeScan() override; // "resume" to the registered helper
    void cancelScan() override; // terminates the registered helper and clears the token

    [[nodiscard]] const std::shared_ptr<ScannerProcessController>& controller() const noexcept {
        return controller_;
    }

private:
    [[nodiscard]] std::vector<std::string> scannerCandidates() const;
    [[nodiscard]] std::string scannerBinaryURL() const;

    std::shared_ptr<ScannerProcessController> controller_;
    Locations locations_;
    std::chrono::milliseconds terminationGracePeriod_;
};

} // namespace sorvane
