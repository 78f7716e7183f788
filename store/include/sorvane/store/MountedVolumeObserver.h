#pragma once
// Watches for volumes being mounted, unmounted or renamed, so the store's volume list stays current.
// On Linux every change of the mount table or of the volume label links counts as such an event.

#include <functional>
#include <sorvane/services/platform/MountEventSource.h>
#include <utility>

namespace sorvane {

class MountedVolumeObserver {
public:
    // `onChange` runs on the watching thread, once per event: it may only queue work and return.
    explicit MountedVolumeObserver(std::function<void()> onChange)
        : events_(std::move(onChange)) {}
    MountedVolumeObserver(const MountedVolumeObserver&) = delete;
    MountedVolumeObserver& operator=(const MountedVolumeObserver&) = delete;
    // Ends the watch; once it returns, `onChange` is not called again.
    ~MountedVolumeObserver() = default;

private:
    platform::MountEventSource events_;
};

} // namespace sorvane
