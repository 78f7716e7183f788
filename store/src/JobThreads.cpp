/*
 * Runs each job on its own thread and keeps the thread until it is joined, either by a later
 * `start()` or by the destructor.
 */
#include <algorithm>
#include <sorvane/store/JobThreads.h>

namespace sorvane {

JobThreads::~JobThreads() {
    // Every job is cancelled before the first join, so they wind down together instead of one
    // after another.
    for (auto& worker : workers_) {
        worker.job.cancel();
    }
    for (auto& worker : workers_) {
        worker.thread.join();
    }
}

void JobThreads::start(const TaskHandle& job, std::function<void(std::stop_token)> work) {
    joinFinished();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread{[work = std::move(work), token = job.stopToken(), finished] {
        work(token);
        finished->store(true, std::memory_order_release);
    }};
    workers_.push_back({job, std::move(finished), std::move(thread)});
}

void JobThreads::joinFinished() {
    // Unfinished workers move to the front; the joins then wait only for threads whose work has
    // returned.
    const auto done = std::partition(workers_.begin(), workers_.end(), [](const Worker& worker) {
        return !worker.finished->load(std::memory_order_acquire);
    });
    for (auto it = done; it != workers_.end(); ++it) {
        it->thread.join();
    }
    workers_.erase(done, workers_.end());
}

} // namespace sorvane
