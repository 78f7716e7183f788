#pragma once
// One run of the helper from the target's opening to the result: starts the walk, answers "pause"
// and "resume", prints progress (at most ten a second) and partial trees (the first after about a
// quarter of a second, then at most one a second), then the final progress and the result.

#include <sorvane/scanner/FileSystemReader.h>
#include <sorvane/scanner/RecordGate.h>
#include <sorvane/scanner/ScanSettings.h>

#include <sorvane/core/ScannerRecord.h>

#include <memory>
#include <optional>

namespace sorvane::scanner {

class ParallelWalk;

// The helper's exit statuses.
enum class ExitStatus : int {
    success = 0,
    targetUnusable = 1, // with a sentence on standard error
    usage = 2,
    outputClosed = 3, // nobody reads the records any more; nothing is said
    walkFailed = 4,   // the walk gave up part way (no descriptor came free), with a sentence
};

class ScannerSession {
public:
    // Non-owning: `reader`, `gate` and the descriptors outlive the session. Every record is written
    // inside `gate`.
    ScannerSession(ScanSettings settings, FileSystemReader& reader, RecordGate& gate, int input, int output,
                   int error);
    ScannerSession(const ScannerSession&) = delete;
    ScannerSession& operator=(const ScannerSession&) = delete;
    ~ScannerSession();

    // Once. The walk and the result stay with the session until it is destroyed, so a process that
    // ends straight after `run` (with `_exit`) never spends time taking them apart.
    [[nodiscard]] ExitStatus run();

private:
    ScanSettings settings_;
    FileSystemReader& reader_;
    RecordGate& gate_;
    int input_;
    int output_;
    int error_;
    std::unique_ptr<ParallelWalk> walk_;
    std::optional<ScannerRecord> result_;
};

} // namespace sorvane::scanner
