#include <sorvane/services/RustScannerError.h>
#include <string.h>

namespace sorvane {

RustScannerError RustScannerError::scannerNotFound(std::vector<std::string> checkedPaths) {
    std::string description = "The scanner helper was not found. Checked: ";
    for (std::size_t i = 0; i < checkedPaths.size(); ++i) {
        description += (i == 0 ? "" : ", ") + checkedPaths[i];
    }
    RustScannerError error{Kind::scannerNotFound, description};
    error.checkedPaths_ = std::move(checkedPaths);
    return error;
}

RustScannerError RustScannerError::failedToStart(std::string message) {
    RustScannerError error{Kind::failedToStart, "Could not start the scanner helper: " + message};
    error.launchMessage_ = std::move(message);
    return error;
}

RustScannerError RustScannerError::exited(std::int32_t code, std::string standardError) {
    RustScannerError error{Kind::exited, "The scanner helper exited with code " + std::to_string(code) +
                                             ". " + standardError};
    error.exitCode_ = code;
    error.standardError_ = std::move(standardError);
    return error;
}

RustScannerError RustScannerError::stoppedBySignal(std::int32_t signal, std::string standardError) {
    // sigdescr_np, not strsignal: the description stays English under any locale, as the sentence does.
    const char* description = ::sigdescr_np(signal);
    RustScannerError error{Kind::stoppedBySignal,
                           "The scanner helper was stopped by signal " + std::to_string(signal) + " (" +
                               (description != nullptr ? description : "unknown signal") + "). " +
                               standardError};
    error.exitCode_ = signal;
    error.standardError_ = std::move(standardError);
    return error;
}

RustScannerError RustScannerError::noResult() {
    return {Kind::noResult, "The scanner helper finished without a result record."};
}

} // namespace sorvane
