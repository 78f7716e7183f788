#pragma once
// The worker threads of the store's jobs. Each job's blocking work runs on a thread of its own under
// the job's stop token; finished threads are joined as new jobs start, and the rest when the owner
// goes away (after their jobs were cancelled), so no worker ever outlives the store it reports to.

#include <atomic>
#include <functional>
#include <memory>
#include <sorvane/store/TaskHandle.h>
#include <thread>
#include <vector>

namespace sorvane {

class JobThreads {
public:
    JobThreads() = default;
    JobThreads(const JobThreads&) = delete;
    JobThreads& operator=(const JobThreads&) = delete;
    // Cancels every job still running and joins its thread.
    ~JobThreads();

    // Runs `work` with `job`'s stop token on a new thread and returns at once.
    void start(const TaskHandle& job, std::function<void(std::stop_token)> work);

    // The threads not yet joined (for tests).
    [[nodiscard]] std::size_t threadCount() const noexcept { return workers_.size(); }

private:
    struct Worker {
        TaskHandle job;
        std::shared_ptr<std::atomic<bool>> finished;
        std::thread thread;
    };
    void joinFinished();

    std::vector<Worker> workers_;
};

} // namespace sorvane
