#pragma once
// One run of the helper from the target's opening to the result: starts the walk, answers "pause"
// and "resume", prints progress (at most ten a second) and partial trees (the first after about a
// quarter of a second, then at most one a second), then the final progress and the result.

#include <sorvane/scanner/FileSystemReader.h>
#include <sorvane/scanner/ScanSettings.h>

namespace sorvane::scanner {

// The helper's exit statuses.
enum class ExitStatus : int {
    success = 0,
    targetUnusable = 1, // with a sentence on standard error
    usage = 2,
    outputClosed = 3, // nobody reads the records any more; nothing is said
};

class ScannerSession {
public:
    // Non-owning: `reader` and the descriptors outlive the session.
    ScannerSession(ScanSettings settings, FileSystemReader& reader, int input, int output, int error);

    [[nodiscard]] ExitStatus run();

private:
    ScanSettings settings_;
    FileSystemReader& reader_;
    int input_;
    int output_;
    int error_;
};

} // namespace sorvane::scanner
