/*
 * Moves the destruction of large values to a thread of its own: `enqueue()` queues a value and
 * `run()` drops its reference. A value that still has another owner survives that.
 */
#include <sorvane/store/BackgroundReleaser.h>

namespace sorvane {

BackgroundReleaser::BackgroundReleaser()
    : thread_([this](std::stop_token stop) { run(stop); }) {}

BackgroundReleaser::~BackgroundReleaser() {
    // The stop request wakes the thread but does not discard the queue: `run()` frees what is left
    // before the join returns.
    thread_.request_stop();
    thread_.join();
}

void BackgroundReleaser::enqueue(std::shared_ptr<void> value) {
    {
        const std::lock_guard lock{mutex_};
        queue_.push_back(std::move(value));
    }
    wake_.notify_one();
}

void BackgroundReleaser::drain() {
    std::unique_lock lock{mutex_};
    // An empty queue is not enough, since the last value may still be in its destructor.
    drained_.wait(lock, [this] { return queue_.empty() && !releasing_; });
}

void BackgroundReleaser::run(std::stop_token stop) {
    std::unique_lock lock{mutex_};
    while (true) {
        wake_.wait(lock, stop, [this] { return !queue_.empty(); });
        if (queue_.empty()) {
            return; // stop requested and nothing left to free
        }
        std::shared_ptr<void> value = std::move(queue_.front());
        queue_.pop_front();
        releasing_ = true;
        lock.unlock();
        value.reset(); // the destructor runs here, off the GUI thread and outside the lock
        lock.lock();
        releasing_ = false;
        if (queue_.empty()) {
            drained_.notify_all();
        }
    }
}

} // namespace sorvane
