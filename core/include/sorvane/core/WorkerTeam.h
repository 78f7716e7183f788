#pragma once
// A fixed set of threads for parallel work done in rounds: a round hands one job to some of them and
// ends when they have all returned from it. The threads are started once, so a round costs a wake-up
// where starting and joining threads for it would cost about 50 microseconds a thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace sorvane {

class WorkerTeam {
public:
    explicit WorkerTeam(std::size_t threads);
    WorkerTeam(const WorkerTeam&) = delete;
    WorkerTeam& operator=(const WorkerTeam&) = delete;
    ~WorkerTeam(); // ends a round still running first

    [[nodiscard]] std::size_t size() const noexcept { return threads_.size(); }

    // One round: `job` runs once on each of `count` threads of the team (at most all of them) while
    // the caller goes on; the round ends when the round object does, or at `wait`.
    class Round {
    public:
        Round(Round&& other) noexcept
            : team_(std::exchange(other.team_, nullptr)) {}
        Round(const Round&) = delete;
        Round& operator=(const Round&) = delete;
        Round& operator=(Round&&) = delete;
        ~Round(); // waits; a job's exception is dropped here, as the round is left by another one
        // Until every job of the round has returned; rethrows the first exception one threw.
        void wait();

    private:
        friend class WorkerTeam;
        explicit Round(WorkerTeam* team)
            : team_(team) {}
        WorkerTeam* team_;
    };
    // Only one round at a time: a second while one runs is a logic error.
    [[nodiscard]] Round start(std::size_t count, std::function<void()> job);

private:
    void serve(std::size_t index);
    void endThreads();
    void finishRound();

    std::function<void()> job_; // set only between rounds
    // The round's number in the high half, how many threads it takes in the low half: read as one,
    // so a thread that wakes late never mixes up two rounds.
    std::atomic<std::uint64_t> round_{0};
    std::atomic<std::size_t> running_{0};
    std::atomic<bool> ending_{false};
    std::mutex failureMutex_;
    std::exception_ptr failure_;
    std::vector<std::jthread> threads_; // last: they are joined before the rest goes
};

} // namespace sorvane
