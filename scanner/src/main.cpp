// sorvane-scanner: walks one folder and prints JSON records, one a line (see ScannerSession).

#include <sorvane/scanner/CommandLine.h>
#include <sorvane/scanner/HeapPolicy.h>
#include <sorvane/scanner/LinuxFileSystemReader.h>
#include <sorvane/scanner/RecordGate.h>
#include <sorvane/scanner/ScannerSession.h>

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using namespace sorvane::scanner;

// SIGTERM and SIGINT end the helper from a thread of their own, whatever the walk is doing (a worker
// may be stuck in a slow file system): no record begins after a stop, the one being written is
// finished first, so the output never ends in half a record, and the helper ends by the signal it
// received. A reader that has stopped reading cannot hold the stop up for longer than a moment.
void installStopSignals(RecordGate& gate) {
    ::signal(SIGPIPE, SIG_IGN);
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    // Blocked before any other thread starts, so every thread inherits the mask and only the
    // watcher ever receives them.
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    std::thread([stops, &gate] {
        int received = 0;
        while (sigwait(&stops, &received) != 0) {
        }
        constexpr std::chrono::milliseconds recordUnderWay{2000};
        (void)gate.close(recordUnderWay);
        // Dies by the signal itself, so the parent sees a stop and not an exit status.
        ::signal(received, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, received);
        pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
        ::raise(received);
        std::_Exit(128 + received); // not reached
    }).detach();
}

// Folder descriptors the walk may keep open for their children: at most half of what the process may
// open, and never so many that the workers could not open the folders they read (each may need two
// at once, while reopening a folder from an ancestor) besides the standard ones. With none to spare,
// every folder is reopened from the target.
std::size_t openFolderBudget(std::size_t threads) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return 0;
    }
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = std::min<rlim_t>(limit.rlim_max, 1 << 16);
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) {
            limit = raised;
        }
    }
    const auto available = static_cast<std::size_t>(limit.rlim_cur);
    const std::size_t reserved = 16 + 2 * threads;
    if (available <= reserved) {
        return 0;
    }
    return std::min<std::size_t>({available / 2, available - reserved, 1 << 15});
}

} // namespace

int main(int argc, char** argv) {
    heap::keepFreedMemory();
    static RecordGate gate; // static: the watcher thread may use it while the process ends
    installStopSignals(gate);
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    ScanSettings settings;
    try {
        const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
        auto parsed = parseCommandLine(
            arguments, [](const char* name) { return std::getenv(name); },
            processors > 0 ? static_cast<std::size_t>(processors) : 1);
        if (std::holds_alternative<HelpRequest>(parsed)) {
            std::fputs(usageText().c_str(), stdout);
            return 0;
        }
        if (std::holds_alternative<VersionRequest>(parsed)) {
            std::puts("sorvane-scanner " SORVANE_VERSION);
            return 0;
        }
        settings = std::move(std::get<ScanSettings>(parsed));
    } catch (const UsageError& error) {
        std::fprintf(stderr, "sorvane-scanner: %s\n", error.what());
        return static_cast<int>(ExitStatus::usage);
    }
    settings.openFolderBudget = openFolderBudget(settings.threadCount);
    LinuxFileSystemReader reader;
    ScannerSession session(std::move(settings), reader, gate, STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO);
    const ExitStatus status = session.run();
    // Leaves without destroying the session: the kernel takes back the walk's records and the result
    // tree at once, where freeing them piece by piece would hold up the exit. Records are written
    // unbuffered, so nothing is left to flush but the C streams.
    std::fflush(nullptr);
    // A stop that came while the last record was being written has closed the gate: the helper then
    // waits here to end by that signal rather than exit as if nothing had happened.
    gate.enter();
    std::_Exit(static_cast<int>(status));
}
