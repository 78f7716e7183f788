#pragma once
// Builds the trees a scan prints from the walk's records: the final result once the walk has ended,
// and partial trees a few levels deep while it runs. Both list every entry at least as large as the
// total divided by their node budget and gather the smaller entries of each folder into one node.

#include <sorvane/scanner/ParallelWalk.h>

#include <sorvane/core/ScanResult.h>

#include <cstdint>

namespace sorvane {
class WorkerTeam;
}

namespace sorvane::scanner {

// What a result carries besides the tree.
struct ResultStamp {
    std::uint64_t scannedAt = 0;
    std::uint64_t durationMs = 0;
    std::optional<ScanTimings> timings;
};

// A result around `root`, with the walk's counters and the stamp; both builders end with it.
[[nodiscard]] ScanResult assembleResult(const ParallelWalk& walk, TreeNode root,
                                        std::vector<FileEntry> largestFiles, const ResultStamp& stamp);

// After the walk has ended, on the threads of `team` and the caller's. Writes the builder fields of
// the walk's folder records.
[[nodiscard]] ScanResult buildFinalResult(ParallelWalk& walk, const ResultStamp& stamp, WorkerTeam& team);

// While the walk runs: the top levels only, from what has been published so far.
inline constexpr std::uint64_t partialNodeBudget = 2000;
[[nodiscard]] ScanResult buildPartialResult(const ParallelWalk& walk, const ResultStamp& stamp);

} // namespace sorvane::scanner
