/*
 * Writes a whole buffer to a descriptor, continuing after short writes and interrupts, and stays
 * closed once a write fails for good.
 */
#include <sorvane/scanner/RecordWriter.h>

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace sorvane::scanner {

bool RecordWriter::write(std::string_view line) noexcept {
    while (!closed_ && !line.empty()) {
        const ssize_t written = ::write(descriptor_, line.data(), line.size());
        if (written >= 0) {
            line.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno == EAGAIN) {
            // A full non-blocking output is waited for without a time limit, so the caller stalls
            // until the reader catches up.
            pollfd ready{descriptor_, POLLOUT, 0};
            (void)::poll(&ready, 1, -1);
        } else if (errno != EINTR) {
            closed_ = true; // EPIPE and the like: nobody is listening any more
        }
    }
    return !closed_;
}

} // namespace sorvane::scanner
