// Mount events on Linux: the mount table file reports POLLPRI (with POLLERR) whenever the namespace's
// mounts change; an eventfd wakes the watcher when it is asked to stop.
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <sorvane/core/UniqueFd.h>
#include <sorvane/services/platform/MountEventSource.h>
#include <stop_token>
#include <sys/eventfd.h>
#include <unistd.h>

namespace sorvane::platform {
namespace {

void watch(const std::stop_token& stop, const std::function<void()>& onChange) {
    const UniqueFd mountTable{::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC)};
    const UniqueFd wake{::eventfd(0, EFD_CLOEXEC)};
    if (!mountTable || !wake) {
        return;
    }
    const std::stop_callback wakeOnStop{stop, [&] {
                                            const std::uint64_t one = 1;
                                            (void)::write(wake.get(), &one, sizeof one);
                                        }};
    while (!stop.stop_requested()) {
        pollfd fds[2] = {{mountTable.get(), POLLPRI, 0}, {wake.get(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (fds[1].revents != 0 || stop.stop_requested()) {
            return;
        }
        if ((fds[0].revents & (POLLPRI | POLLERR)) != 0) {
            onChange();
        }
    }
}

} // namespace

MountEventSource::MountEventSource(std::function<void()> onChange)
    : watcher_([callback = std::move(onChange)](const std::stop_token& stop) { watch(stop, callback); }) {}

MountEventSource::~MountEventSource() {
    stop();
}

void MountEventSource::stop() {
    if (watcher_.joinable()) {
        watcher_.request_stop();
        watcher_.join();
    }
}

} // namespace sorvane::platform
