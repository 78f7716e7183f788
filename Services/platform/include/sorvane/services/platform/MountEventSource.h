#pragma once
// Tells when a volume is mounted, unmounted, changed or renamed, by watching on a thread of its own. On
// Linux: /proc/self/mountinfo reports POLLPRI after every change of the mount namespace, and the label
// folder (udev's /dev/disk/by-label, whose links the volume names come from) is watched with inotify,
// since a relabel changes no mount. A label folder that does not exist yet is waited for.

#include <functional>
#include <string>
#include <thread>

namespace sorvane::platform {

class MountEventSource {
public:
    static constexpr const char* defaultLabelFolder = "/dev/disk/by-label";

    // Starts watching. `onChange` runs on the watching thread, once per change the kernel reports; it
    // must be safe to call from there (post the work elsewhere and return). One call may stand for
    // several changes that came together.
    explicit MountEventSource(std::function<void()> onChange, std::string labelFolder = defaultLabelFolder);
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
