#include "RustScannerRun.h"

#include "RustScannerLineBuffer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>
#include <optional>
#include <poll.h>
#include <sorvane/core/RecordCodec.h>
#include <sorvane/core/ScopeGuard.h>
#include <sorvane/core/Text.h>
#include <sorvane/services/RustScannerError.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace sorvane {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t readChunk = std::size_t{1} << 20;
constexpr std::size_t errorChunk = std::size_t{64} << 10;

enum class ReadOutcome { bytes, wouldBlock, ended };

ReadOutcome readSome(int fd, std::span<char> into, std::size_t& count) {
    while (true) {
        const ssize_t result = ::read(fd, into.data(), into.size());
        if (result > 0) {
            count = static_cast<std::size_t>(result);
            return ReadOutcome::bytes;
        }
        if (result == 0) {
            return ReadOutcome::ended;
        }
        if (errno == EINTR) {
            continue;
        }
        // EAGAIN: nothing there after all; anything else: the stream is unusable, which ends it.
        return errno == EAGAIN ? ReadOutcome::wouldBlock : ReadOutcome::ended;
    }
}

// The helper's streams and its exit, watched with one poll so that neither pipe can ever fill up and
// block the helper, and a stop request wakes the wait at once.
class HelperSession {
public:
    HelperSession(platform::ChildProcess::Launched& launched, const std::stop_token& stop,
                  std::chrono::milliseconds gracePeriod)
        : process_(*launched.process)
        , output_(std::move(launched.output))
        , error_(std::move(launched.error))
        , wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
        , stop_(stop)
        , gracePeriod_(gracePeriod)
        // One wake-up cannot overflow the counter, so the write has nothing to report.
        , wakeOnStop_(stop, [this] { static_cast<void>(::eventfd_write(wake_.get(), 1)); }) {
        if (!wake_) {
            throw std::system_error(errno, std::generic_category());
        }
    }

    [[nodiscard]] int outputDescriptor() const noexcept { return output_.get(); }

    // Blocks until standard output has bytes or has ended (true), or a stop was requested (false);
    // standard error is drained meanwhile.
    [[nodiscard]] bool awaitOutput() {
        while (true) {
            pollfd fds[3] = {{output_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}, {error_.get(), POLLIN, 0}};
            pollOnce(fds, error_ ? 3 : 2, -1);
            if (fds[1].revents != 0) {
                return false;
            }
            if (fds[2].revents != 0) {
                drainError();
            }
            if (fds[0].revents != 0) {
                return true;
            }
        }
    }

    void closeOutput() noexcept { output_.reset(); }

    // Asks the helper to terminate because its scan is being torn down: it is killed if it has not
    // exited within the grace period.
    void tearDown() noexcept {
        if (!killDeadline_) {
            process_.terminate();
            killDeadline_ = Clock::now() + gracePeriod_;
        }
    }

    // Waits until the helper has exited, reaps it and says how it ended. Both streams are drained
    // meanwhile (output that comes after the reading ended is dropped); a stop request now tears the
    // helper down.
    [[nodiscard]] platform::ChildProcess::Termination awaitExit() {
        while (true) {
            if (stop_.stop_requested()) {
                tearDown();
            }
            std::array<pollfd, 4> fds{};
            std::size_t count = 0;
            const auto watch = [&](int fd) {
                fds[count] = {fd, POLLIN, 0};
                return count++;
            };
            const std::size_t exited = watch(process_.exitDescriptor());
            const std::optional<std::size_t> error =
                error_ ? std::optional{watch(error_.get())} : std::nullopt;
            const std::optional<std::size_t> output =
                output_ ? std::optional{watch(output_.get())} : std::nullopt;
            if (!killDeadline_) {
                watch(wake_.get()); // once torn down, the signalled descriptor would only spin the loop
            }
            if (pollOnce(fds.data(), count, millisecondsUntilKill()) == 0 && killDeadline_) {
                process_.kill();
                killDeadline_ = Clock::time_point::max(); // killed: only the exit is left to wait for
            }
            if (fds[exited].revents != 0) {
                break;
            }
            if (error && fds[*error].revents != 0) {
                drainError();
            }
            if (output && fds[*output].revents != 0) {
                discardOutput();
            }
        }
        const platform::ChildProcess::Termination termination = process_.waitForTermination();
        drainError(); // what the helper wrote just before it exited
        return termination;
    }

    // The helper's standard error as text; empty when it is not valid UTF-8.
    [[nodiscard]] std::string standardErrorText() const {
        return text::isValidUtf8(standardError_) ? standardError_ : std::string{};
    }

private:
    [[nodiscard]] int millisecondsUntilKill() const {
        if (!killDeadline_ || *killDeadline_ == Clock::time_point::max()) {
            return -1;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*killDeadline_ - Clock::now()).count();
        return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left, 0));
    }

    static int pollOnce(pollfd* fds, std::size_t count, int timeoutMs) {
        while (true) {
            const int ready = ::poll(fds, static_cast<nfds_t>(count), timeoutMs);
            if (ready >= 0) {
                return ready;
            }
            if (errno != EINTR) {
                throw std::system_error(errno, std::generic_category());
            }
        }
    }

    void drainError() {
        while (error_) {
            const std::size_t size = standardError_.size();
            standardError_.resize(size + errorChunk);
            std::size_t count = 0;
            const ReadOutcome outcome =
                readSome(error_.get(), {standardError_.data() + size, errorChunk}, count);
            standardError_.resize(size + (outcome == ReadOutcome::bytes ? count : 0));
            if (outcome == ReadOutcome::ended) {
                error_.reset();
            }
            if (outcome != ReadOutcome::bytes) {
                return;
            }
        }
    }

    void discardOutput() {
        char sink[16384];
        std::size_t count = 0;
        while (true) {
            const ReadOutcome outcome = readSome(output_.get(), sink, count);
            if (outcome == ReadOutcome::ended) {
                output_.reset();
            }
            if (outcome != ReadOutcome::bytes) {
                return;
            }
        }
    }

    platform::ChildProcess& process_;
    UniqueFd output_;
    UniqueFd error_;
    UniqueFd wake_;
    std::stop_token stop_;
    std::chrono::milliseconds gracePeriod_;
    std::optional<Clock::time_point> killDeadline_;
    std::string standardError_;
    std::stop_callback<std::function<void()>> wakeOnStop_; // last: it writes to `wake_`
};

// Decodes lines into records and hands their payloads on; remembers the last result record's result.
class RecordDispatcher {
public:
    RecordDispatcher(const ScannerService::ProgressCallback& onProgress,
                     const ScannerService::SnapshotCallback& onSnapshot)
        : onProgress_(onProgress)
        , onSnapshot_(onSnapshot) {}

    // `line` must be followed in memory by json::decodePadding readable bytes.
    void handle(std::string_view line) {
        if (line.empty()) {
            return;
        }
        ScannerRecord record;
        try {
            record = json::decodeScannerRecordPadded(line);
        } catch (const Error&) {
            return; // not a record: skipped
        }
        switch (record.type) {
        case ScannerRecord::RecordKind::progress:
            if (record.progress) {
                onProgress_(*record.progress);
            }
            break;
        case ScannerRecord::RecordKind::snapshot:
            if (record.result) {
                onSnapshot_(*record.result);
            }
            break;
        case ScannerRecord::RecordKind::result:
            result_ = std::move(record.result); // a result record without one forgets an earlier one
            break;
        }
    }

    [[nodiscard]] std::optional<ScanResult> takeResult() { return std::move(result_); }

private:
    const ScannerService::ProgressCallback& onProgress_;
    const ScannerService::SnapshotCallback& onSnapshot_;
    std::optional<ScanResult> result_;
};

} // namespace

ScanResult runScanner(ScannerProcessController& controller, const RustScannerRunRequest& request,
                      const ScannerService::ProgressCallback& onProgress,
                      const ScannerService::SnapshotCallback& onSnapshot, const std::stop_token& stop) {
    platform::ChildProcess::Launched launched;
    try {
        launched = platform::ChildProcess::launch(request.launch);
    } catch (const std::system_error& error) {
        throw RustScannerError::failedToStart(error.code().message());
    }
    const std::shared_ptr<platform::ChildProcess> process = launched.process;
    HelperSession session{launched, stop, request.terminationGracePeriod};
    // On every way out the controller forgets this helper; one never waited for is killed and reaped
    // when the last owner lets go of it.
    const ScopeGuard forget{[&] { controller.clear(process.get()); }};

    if (!controller.set(process, std::move(launched.input), request.token)) {
        session.tearDown();
        (void)session.awaitExit();
        throw CancellationError{};
    }

    RustScannerLineBuffer buffer;
    RecordDispatcher dispatcher{onProgress, onSnapshot};
    const auto handleLine = [&](std::string_view line) { dispatcher.handle(line); };
    bool reading = !stop.stop_requested();
    while (reading) {
        if (!session.awaitOutput()) {
            break;
        }
        const std::span<char> space = buffer.space(readChunk);
        std::size_t count = 0;
        const ReadOutcome outcome = readSome(session.outputDescriptor(), space, count);
        if (outcome == ReadOutcome::ended) {
            session.closeOutput();
            break;
        }
        buffer.commit(count);
        buffer.takeLines(handleLine);
        reading = !stop.stop_requested();
    }
    if (stop.stop_requested()) {
        session.tearDown();
    }
    dispatcher.handle(buffer.remainder());

    const platform::ChildProcess::Termination termination = session.awaitExit();
    controller.clear(process.get());
    throwIfStopRequested(stop); // a result already received is dropped
    if (termination.kind == platform::ChildProcess::Termination::Kind::signalled) {
        throw RustScannerError::stoppedBySignal(termination.number, session.standardErrorText());
    }
    if (termination.number != 0) {
        throw RustScannerError::exited(termination.number, session.standardErrorText());
    }
    auto result = dispatcher.takeResult();
    if (!result) {
        throw RustScannerError::noResult();
    }
    return std::move(*result);
}

} // namespace sorvane
