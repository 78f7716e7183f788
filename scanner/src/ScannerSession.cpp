#include <sorvane/scanner/ScannerSession.h>

#include <sorvane/scanner/CommandReader.h>
#include <sorvane/scanner/NodeFactory.h>
#include <sorvane/scanner/ParallelWalk.h>
#include <sorvane/scanner/RecordWriter.h>
#include <sorvane/scanner/StallDetector.h>
#include <sorvane/scanner/TreeBuilders.h>

#include <sorvane/core/Date.h>
#include <sorvane/core/Error.h>
#include <sorvane/core/Paths.h>
#include <sorvane/core/RecordCodec.h>
#include <sorvane/core/ScopeGuard.h>
#include <sorvane/core/UniqueFd.h>
#include <sorvane/core/WorkerTeam.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <string>

namespace sorvane::scanner {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr Clock::duration progressInterval = 100ms;
constexpr Clock::duration quietProgressInterval = 1s;
constexpr Clock::duration firstPartialDelay = 250ms;
constexpr Clock::duration partialInterval = 1s;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Prints the records of one run; every write goes through here, on the coordinating thread only.
class RecordPrinter {
public:
    // The team's threads and the caller's encode a large result together.
    RecordPrinter(int output, WorkerTeam& team, RecordGate& gate)
        : writer_(output)
        , team_(team)
        , gate_(gate) {}

    // Streamed as it is encoded: a large result is never held as text whole. A stop waits for the
    // line feed, so the record is never left cut off.
    bool print(const ScannerRecord& record) {
        gate_.enter();
        const ScopeGuard leave{[this] { gate_.leave(); }};
        json::writeScannerRecord(
            record, [this](std::string_view chunk) { (void)writer_.write(chunk); }, team_);
        return writer_.write("\n");
    }

private:
    RecordWriter writer_;
    WorkerTeam& team_;
    RecordGate& gate_;
};

class Coordinator {
public:
    Coordinator(const ScanSettings& settings, ParallelWalk& walk, WorkerTeam& team, RecordPrinter& printer)
        : settings_(settings)
        , walk_(walk)
        , team_(team)
        , printer_(printer)
        , targetPath_(paths::escapedPath(settings.targetPath))
        , currentPath_(targetPath_) {}

    void setStart(Clock::time_point start, std::uint64_t scannedAt) {
        start_ = start;
        scannedAt_ = scannedAt;
    }

    // False once the output is closed.
    bool tick(Clock::time_point now) {
        const bool paused = walk_.paused();
        const WalkCounters counters = walk_.counters();
        const std::vector<WorkerActivity> activity = walk_.activity();
        const bool waiting = !paused && stalls_.update(activity, now);
        updateCurrentPath(activity);
        if (now >= nextPartial_ && !paused) {
            nextPartial_ = now + partialInterval;
            const bool printed = printer_.print(partialRecord(now));
            serializing_ += Clock::now() - now;
            if (!printed) {
                return false;
            }
        }
        const bool changed = counters.files != last_.files || counters.folders != last_.folders ||
                             paused != lastPaused_ || waiting != lastWaiting_;
        if (now - lastProgress_ >= (changed ? progressInterval : quietProgressInterval)) {
            lastProgress_ = now;
            last_ = counters;
            lastPaused_ = paused;
            lastWaiting_ = waiting;
            return printer_.print(progressRecord(counters, paused, waiting, false));
        }
        return true;
    }

    [[nodiscard]] Clock::time_point nextDeadline() const {
        return std::min(nextPartial_, lastProgress_ + progressInterval);
    }

    void setFirstPartial(Clock::time_point at) { nextPartial_ = at; }

    // `printed` receives the result record and keeps it.
    bool finish(Clock::time_point walkEnd, std::optional<ScannerRecord>& printed) {
        const Clock::time_point buildStart = Clock::now();
        ScanResult result = buildFinalResult(walk_, ResultStamp{scannedAt_, 0, std::nullopt}, team_);
        walk_.releaseRecords();
        const Clock::time_point built = Clock::now();
        serializing_ += built - buildStart;
        result.durationMs = static_cast<std::uint64_t>(millisecondsBetween(start_, built));
        // Building trees and encoding records up to here; the encoding of this record itself cannot
        // be inside it.
        result.timings = ScanTimings{millisecondsBetween(start_, walkEnd),
                                     std::chrono::duration<double, std::milli>(serializing_).count()};
        printed.emplace(ScannerRecord::RecordKind::result, std::nullopt, std::move(result));
        return printer_.print(progressRecord(walk_.counters(), false, false, true)) &&
               printer_.print(*printed);
    }

private:
    void updateCurrentPath(const std::vector<WorkerActivity>& activity) {
        for (std::size_t step = 0; step < activity.size(); ++step) {
            const std::size_t index = (nextWorker_ + step) % activity.size();
            if (activity[index].folder != nullptr) {
                currentPath_ = nodes::folderPath(*activity[index].folder, targetPath_);
                nextWorker_ = index + 1;
                return;
            }
        }
    }

    [[nodiscard]] ScannerRecord progressRecord(const WalkCounters& counters, bool paused, bool waiting,
                                               bool done) const {
        ScanProgress progress{settings_.scanId,
                              counters.files,
                              counters.folders,
                              counters.bytes,
                              done ? targetPath_ : currentPath_,
                              paused,
                              done};
        progress.waiting = waiting;
        return ScannerRecord{ScannerRecord::RecordKind::progress, std::move(progress), std::nullopt};
    }

    [[nodiscard]] ScannerRecord partialRecord(Clock::time_point now) const {
        const ResultStamp stamp{scannedAt_, static_cast<std::uint64_t>(millisecondsBetween(start_, now)),
                                std::nullopt};
        return ScannerRecord{ScannerRecord::RecordKind::snapshot, std::nullopt,
                             buildPartialResult(walk_, stamp)};
    }

    const ScanSettings& settings_;
    ParallelWalk& walk_;
    WorkerTeam& team_;
    RecordPrinter& printer_;
    std::string targetPath_;
    std::string currentPath_;
    std::size_t nextWorker_ = 0;
    StallDetector stalls_;
    Clock::time_point start_{};
    std::uint64_t scannedAt_ = 0;
    Clock::time_point nextPartial_{};
    Clock::duration serializing_{};
    Clock::time_point lastProgress_{};
    WalkCounters last_{};
    bool lastPaused_ = false;
    bool lastWaiting_ = false;
};

} // namespace

ScannerSession::ScannerSession(ScanSettings settings, FileSystemReader& reader, RecordGate& gate, int input,
                               int output, int error)
    : settings_(std::move(settings))
    , reader_(reader)
    , gate_(gate)
    , input_(input)
    , output_(output)
    , error_(error) {}

ScannerSession::~ScannerSession() = default;

ExitStatus ScannerSession::run() {
    const Clock::time_point start = Clock::now();
    const std::uint64_t scannedAt = millisecondsSince1970(std::chrono::system_clock::now());
    const UniqueFd endedSignal{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
    walk_ = std::make_unique<ParallelWalk>(settings_, reader_);
    ParallelWalk& walk = *walk_;
    try {
        walk.start([fd = endedSignal.get()] {
            const std::uint64_t one = 1;
            (void)!::write(fd, &one, sizeof one);
        });
    } catch (const Error& error) {
        const std::string line = std::string{error.what()} + "\n";
        (void)RecordWriter{error_}.write(line);
        return ExitStatus::targetUnusable;
    }
    // The threads that build and encode the result with this one, started while the walk runs.
    WorkerTeam team{std::max<std::size_t>(settings_.threadCount, 1) - 1};
    RecordPrinter printer(output_, team, gate_);
    Coordinator coordinator(settings_, walk, team, printer);
    coordinator.setStart(start, scannedAt);
    coordinator.setFirstPartial(start + firstPartialDelay);
    CommandReader commands;
    int input = input_;
    std::array<char, 512> bytes{};
    while (!walk.finished() && !walk.failed()) {
        std::array<pollfd, 2> ready{{{endedSignal.get(), POLLIN, 0}, {input, POLLIN, 0}}};
        const auto wait =
            std::chrono::ceil<std::chrono::milliseconds>(coordinator.nextDeadline() - Clock::now());
        (void)::poll(ready.data(), input >= 0 ? 2 : 1,
                     static_cast<int>(std::max<std::int64_t>(0, wait.count())));
        if (input >= 0 && ready[1].revents != 0) {
            const ssize_t count = ::read(input, bytes.data(), bytes.size());
            if (count > 0) {
                for (const Command command : commands.feed({bytes.data(), static_cast<std::size_t>(count)})) {
                    command == Command::pause ? walk.pause() : walk.resume();
                }
            } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
                input = -1; // the end of input changes nothing
            }
        }
        if (walk.finished() || walk.failed()) {
            break;
        }
        if (!coordinator.tick(Clock::now())) {
            walk.stop();
            return ExitStatus::outputClosed;
        }
    }
    if (walk.failed()) {
        walk.stop();
        (void)RecordWriter{error_}.write(walk.failure() + "\n");
        return ExitStatus::walkFailed;
    }
    const Clock::time_point walkEnd = Clock::now();
    walk.join();
    return coordinator.finish(walkEnd, result_) ? ExitStatus::success : ExitStatus::outputClosed;
}

} // namespace sorvane::scanner
