// Mount events on Linux: the mount table file reports POLLPRI (with POLLERR) whenever the namespace's
// mounts change. A relabelled volume changes no mount, only its link in the label folder, so that
// folder is watched with inotify as well (or, while it does not exist, its parent for its creation).
// An eventfd wakes the watcher when it is asked to stop.
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <sorvane/core/Paths.h>
#include <sorvane/core/UniqueFd.h>
#include <sorvane/services/platform/MountEventSource.h>
#include <stop_token>
#include <string_view>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace sorvane::platform {
namespace {

// The label folder's links, or its parent while the folder itself is missing.
class LabelWatch {
public:
    explicit LabelWatch(std::string folder)
        : folder_(std::move(folder))
        , name_(paths::lastComponent(folder_))
        , parent_(paths::deletingLastComponent(folder_)) {
        arm();
    }

    [[nodiscard]] int descriptor() const noexcept { return inotify_.get(); }

    // Reads the pending events; true when the labels may have changed.
    bool readChanges() {
        bool changed = false;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t length = ::read(inotify_.get(), buffer, sizeof buffer);
            if (length <= 0) {
                break;
            }
            for (std::size_t at = 0; at < static_cast<std::size_t>(length);) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += sizeof(inotify_event) + event->len;
                if (event->wd == folderWatch_) {
                    changed = true;
                    if ((event->mask & IN_IGNORED) != 0) {
                        folderWatch_ = -1; // the folder went away: wait for it to come back
                    }
                } else if (event->wd == parentWatch_ && event->len > 0 &&
                           std::string_view{event->name} == name_) {
                    changed = true;
                }
            }
        }
        if (folderWatch_ < 0) {
            arm();
        }
        return changed;
    }

private:
    void arm() {
        if (!inotify_) {
            return;
        }
        folderWatch_ = ::inotify_add_watch(inotify_.get(), folder_.c_str(),
                                           IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                                               IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
        if (folderWatch_ >= 0) {
            if (parentWatch_ >= 0) {
                ::inotify_rm_watch(inotify_.get(), parentWatch_);
                parentWatch_ = -1;
            }
        } else if (parentWatch_ < 0) {
            parentWatch_ =
                ::inotify_add_watch(inotify_.get(), parent_.c_str(), IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
        }
    }

    std::string folder_;
    std::string name_;
    std::string parent_;
    UniqueFd inotify_{::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)};
    int folderWatch_ = -1;
    int parentWatch_ = -1;
};

void watch(const std::stop_token& stop, const std::function<void()>& onChange,
           const std::string& labelFolder) {
    const UniqueFd mountTable{::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC)};
    const UniqueFd wake{::eventfd(0, EFD_CLOEXEC)};
    if (!mountTable || !wake) {
        return;
    }
    LabelWatch labels{labelFolder};
    // One wake-up cannot overflow the counter, so the write has nothing to report.
    const std::stop_callback wakeOnStop{stop, [&] { static_cast<void>(::eventfd_write(wake.get(), 1)); }};
    while (!stop.stop_requested()) {
        pollfd fds[3] = {
            {mountTable.get(), POLLPRI, 0}, {wake.get(), POLLIN, 0}, {labels.descriptor(), POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (fds[1].revents != 0 || stop.stop_requested()) {
            return;
        }
        const bool mountsChanged = (fds[0].revents & (POLLPRI | POLLERR)) != 0;
        const bool labelsChanged = (fds[2].revents & POLLIN) != 0 && labels.readChanges();
        if (mountsChanged || labelsChanged) {
            onChange();
        }
    }
}

} // namespace

MountEventSource::MountEventSource(std::function<void()> onChange, std::string labelFolder)
    : watcher_([callback = std::move(onChange), folder = std::move(labelFolder)](
                   const std::stop_token& stop) { watch(stop, callback, folder); }) {}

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
