#pragma once
// A helper program started as a child process from an argument vector (never through a shell), with its
// standard streams connected to this process. The child is always reaped: by `wait()`, or, when it was
// never waited for, killed and reaped when its last owner lets go.

#include <atomic>
#include <memory>
#include <sorvane/core/UniqueFd.h>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace sorvane::platform {

// The write end of a child's standard input. The child reads from one end of a socket pair, so a write
// after the child has gone fails with EPIPE instead of raising SIGPIPE, and a write never blocks.
class ProcessInput {
public:
    explicit ProcessInput(UniqueFd socket) noexcept
        : socket_(std::move(socket)) {}

    // True when every byte was accepted; a closed or full channel drops the bytes and gives false.
    bool write(std::string_view bytes) noexcept;

private:
    UniqueFd socket_;
};

struct LaunchRequest {
    std::string executable;
    std::vector<std::string> arguments;   // without the program name, which is `executable`
    std::vector<std::string> environment; // "NAME=value" entries, the child's whole environment
};

class ChildProcess {
public:
    struct Launched;

    // How a child ended: by exiting with a code, or by a signal.
    struct Termination {
        enum class Kind { exited, signalled };
        Kind kind = Kind::exited;
        int number = 0; // the exit code, or the signal's number
    };

    // Starts the child. Throws std::system_error carrying the errno of the failed step.
    [[nodiscard]] static Launched launch(const LaunchRequest& request);

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    [[nodiscard]] pid_t pid() const noexcept { return pid_; }
    // Becomes readable once the child has exited.
    [[nodiscard]] int exitDescriptor() const noexcept { return pidfd_.get(); }

    // Safe from any thread at any time: a child that has already been reaped is never signalled, and
    // its process id can never name another process.
    void terminate() noexcept; // SIGTERM, the polite request
    void kill() noexcept;      // SIGKILL

    // Blocks until the child has exited, reaps it and says how it ended. Call from one thread only,
    // once (or `wait`, once).
    [[nodiscard]] Termination waitForTermination();
    // As waitForTermination, the exit code or the number of the signal that ended it.
    [[nodiscard]] int wait() { return waitForTermination().number; }

private:
    ChildProcess(pid_t pid, UniqueFd pidfd) noexcept
        : pid_(pid)
        , pidfd_(std::move(pidfd)) {}
    void signal(int number) const noexcept;

    pid_t pid_;
    UniqueFd pidfd_;
    std::atomic<bool> reaped_{false};
};

// A child just launched: the process, its standard input, and the read ends of its standard output and
// standard error (both non-blocking).
struct ChildProcess::Launched {
    std::shared_ptr<ChildProcess> process;
    std::shared_ptr<ProcessInput> input;
    UniqueFd output;
    UniqueFd error;
};

} // namespace sorvane::platform
