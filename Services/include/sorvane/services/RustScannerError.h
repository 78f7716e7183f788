#pragma once
// The failures of a scanner helper run; what() is the sentence the store shows.

#include <cstdint>
#include <sorvane/core/Error.h>
#include <string>
#include <vector>

namespace sorvane {

class RustScannerError : public Error {
public:
    enum class Kind { scannerNotFound, failedToStart, exited, noResult, stoppedBySignal };

    // "The scanner helper was not found. Checked: " and every candidate tried, joined with ", ".
    [[nodiscard]] static RustScannerError scannerNotFound(std::vector<std::string> checkedPaths);
    // "Could not start the scanner helper: " and the launch error's description.
    [[nodiscard]] static RustScannerError failedToStart(std::string message);
    // "The scanner helper exited with code N. " and the helper's standard error.
    [[nodiscard]] static RustScannerError exited(std::int32_t code, std::string standardError);
    // "The scanner helper finished without a result record."
    [[nodiscard]] static RustScannerError noResult();
    // "The scanner helper was stopped by signal N (its description). " and the helper's standard error;
    // exitCode() is the signal's number.
    [[nodiscard]] static RustScannerError stoppedBySignal(std::int32_t signal, std::string standardError);

    [[nodiscard]] Kind kind() const noexcept { return kind_; }
    [[nodiscard]] const std::vector<std::string>& checkedPaths() const noexcept { return checkedPaths_; }
    [[nodiscard]] const std::string& launchMessage() const noexcept { return launchMessage_; }
    [[nodiscard]] std::int32_t exitCode() const noexcept { return exitCode_; }
    [[nodiscard]] const std::string& standardError() const noexcept { return standardError_; }

private:
    RustScannerError(Kind kind, const std::string& description)
        : Error(description)
        , kind_(kind) {}

    Kind kind_;
    std::vector<std::string> checkedPaths_;
    std::string launchMessage_;
    std::int32_t exitCode_ = 0;
    std::string standardError_;
};

} // namespace sorvane
