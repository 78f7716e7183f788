#pragma once
// Tells when a worker has been stuck in one folder for more than a second without finishing a single
// file-system call: the sign of a slow network or FUSE file system that progress shows as waiting.

#include <sorvane/scanner/ParallelWalk.h>

#include <chrono>
#include <vector>

namespace sorvane::scanner {

class StallDetector {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration patience = std::chrono::seconds(1);

    // Feed the workers' activity at each tick; true while some busy worker has made no progress for
    // longer than `patience`.
    [[nodiscard]] bool update(const std::vector<WorkerActivity>& activity, Clock::time_point now);

private:
    struct Seen {
        const FolderRecord* folder = nullptr;
        std::uint64_t operations = 0;
        Clock::time_point since{};
    };
    std::vector<Seen> seen_;
};

} // namespace sorvane::scanner
