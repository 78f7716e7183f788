#pragma once
// Keeps a stop signal from cutting a record in half: the printer holds the gate while it writes one
// record, and the stop takes the gate for good before the process ends, so the output holds whole
// records only.

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace sorvane::scanner {

class RecordGate {
public:
    // Once a stop is under way no record begins: the caller waits here until the process ends.
    void enter() {
        if (!closing_.load(std::memory_order_acquire)) {
            mutex_.lock();
            if (!closing_.load(std::memory_order_acquire)) {
                return;
            }
            mutex_.unlock();
        }
        for (;;) {
            std::this_thread::sleep_for(std::chrono::hours(1));
        }
    }
    void leave() { mutex_.unlock(); }

    // Waits up to `limit` for the record under way, then keeps every later one out. False when the
    // record did not end in time (its reader has stopped reading): the stop goes ahead regardless.
    // Marked closing first, so a writer that finishes a record cannot slip the next one in ahead.
    [[nodiscard]] bool close(std::chrono::milliseconds limit) {
        closing_.store(true, std::memory_order_release);
        return mutex_.try_lock_for(limit);
    }

private:
    std::timed_mutex mutex_;
    std::atomic<bool> closing_{false};
};

} // namespace sorvane::scanner
