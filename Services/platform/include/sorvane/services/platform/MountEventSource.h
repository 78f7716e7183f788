#pragma once
// Tells when a volume is mounted, unmounted or changed, by watching the mount table on a thread of its
// own. On Linux: /proc/self/mountinfo reports POLLPRI after every change of the mount namespace.

#include <functional>
#include <thread>

namespace sorvane::platform {

class MountEventSource {
public:
    // Starts watching. `onChange` runs on the watching thread, once per change the kernel reports; it
    // must be safe to call from there (post the work elsewhere and return).
    explicit MountEventSource(std::function<void()> onChange);
    MountEventSource(const MountEventSource&) = delete;
    MountEventSource& operator=(const MountEventSource&) = delete;
    // Stops and joins the watching thread.
    ~MountEventSource();

    // Ends the watch; `onChange` is not called once this returns. Idempotent.
    void stop();

private:
    std::jthread watcher_;
};

} // namespace sorvane::platform
