#pragma once
// Keeps a stop signal from cutting a record in half: the printer holds the gate while it writes one
// record, and the stop takes the gate for good before the process ends, so the output holds whole
// records only.

#include <chrono>
#include <mutex>

namespace sorvane::scanner {

class RecordGate {
public:
    // Blocks for good once the gate is closed: no record begins after a stop.
    void enter() { mutex_.lock(); }
    void leave() { mutex_.unlock(); }

    // Waits up to `limit` for the record under way, then keeps every later one out. False when the
    // record did not end in time (its reader has stopped reading): the stop goes ahead regardless.
    [[nodiscard]] bool close(std::chrono::milliseconds limit) { return mutex_.try_lock_for(limit); }

private:
    std::timed_mutex mutex_;
};

} // namespace sorvane::scanner
