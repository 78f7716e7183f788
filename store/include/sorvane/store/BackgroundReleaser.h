#pragma once
// Destroys large values (scan trees of a million nodes) on a thread of its own, so the GUI thread
// never stalls in a destructor when the store replaces a result.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace sorvane {

class BackgroundReleaser {
public:
    BackgroundReleaser();
    BackgroundReleaser(const BackgroundReleaser&) = delete;
    BackgroundReleaser& operator=(const BackgroundReleaser&) = delete;
    // Releases what is still queued, then joins the thread.
    ~BackgroundReleaser();

    // Takes the value over; it is destroyed later on the releasing thread. Values of other types
    // may share storage with it: only the last owner frees anything.
    template <class T> void release(T&& value) {
        enqueue(std::make_shared<std::decay_t<T>>(std::forward<T>(value)));
    }

    // Returns once everything queued before the call has been destroyed (for tests and benchmarks).
    void drain();

private:
    void enqueue(std::shared_ptr<void> value);
    void run(std::stop_token stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable drained_;
    std::deque<std::shared_ptr<void>> queue_;
    bool releasing_ = false;
    std::jthread thread_; // last: starts after, and stops before, the fields it uses
};

} // namespace sorvane
