#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sorvane/core/ScopeGuard.h>
#include <sorvane/services/platform/ChildProcess.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

// glibc 2.36 declares these without C linkage.
extern "C" {
#include <sys/pidfd.h>
}

namespace sorvane::platform {
namespace {

// Big enough that a helper printing a large tree rarely waits for us; the kernel may refuse it.
constexpr int preferredPipeCapacity = 1 << 20;

[[noreturn]] void throwErrno(int error) {
    throw std::system_error(error, std::generic_category());
}

void check(int result) {
    if (result != 0) {
        throwErrno(result);
    }
}

struct Pipe {
    UniqueFd readEnd;
    UniqueFd writeEnd;
};

Pipe makePipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        throwErrno(errno);
    }
    return {UniqueFd{fds[0]}, UniqueFd{fds[1]}};
}

void makeNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        throwErrno(errno);
    }
}

std::vector<char*> nullTerminated(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

bool ProcessInput::write(std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        const ssize_t written =
            ::send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

ChildProcess::Launched ChildProcess::launch(const LaunchRequest& request) {
    Pipe output = makePipe();
    Pipe error = makePipe();
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        throwErrno(errno);
    }
    UniqueFd inputOurs{sockets[0]};
    UniqueFd inputTheirs{sockets[1]};

    posix_spawn_file_actions_t actions;
    check(::posix_spawn_file_actions_init(&actions));
    const ScopeGuard destroyActions{[&] { ::posix_spawn_file_actions_destroy(&actions); }};
    check(::posix_spawn_file_actions_adddup2(&actions, inputTheirs.get(), STDIN_FILENO));
    check(::posix_spawn_file_actions_adddup2(&actions, output.writeEnd.get(), STDOUT_FILENO));
    check(::posix_spawn_file_actions_adddup2(&actions, error.writeEnd.get(), STDERR_FILENO));
    // Descriptors another thread opened without close-on-exec must not leak into the helper.
    check(::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1));

    // The helper starts with every signal at its default and none blocked, whatever this thread has
    // blocked or the application ignores; otherwise it could not be terminated.
    posix_spawnattr_t attributes;
    check(::posix_spawnattr_init(&attributes));
    const ScopeGuard destroyAttributes{[&] { ::posix_spawnattr_destroy(&attributes); }};
    sigset_t none;
    sigset_t all;
    ::sigemptyset(&none);
    ::sigfillset(&all);
    ::sigdelset(&all, SIGKILL);
    ::sigdelset(&all, SIGSTOP);
    check(::posix_spawnattr_setsigmask(&attributes, &none));
    check(::posix_spawnattr_setsigdefault(&attributes, &all));
    check(::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));

    std::vector<std::string> argumentTexts;
    argumentTexts.reserve(request.arguments.size() + 1);
    argumentTexts.push_back(request.executable);
    argumentTexts.insert(argumentTexts.end(), request.arguments.begin(), request.arguments.end());
    std::vector<std::string> environmentTexts = request.environment;
    const auto argv = nullTerminated(argumentTexts);
    const auto envp = nullTerminated(environmentTexts);

    pid_t pid = 0;
    check(::posix_spawn(&pid, request.executable.c_str(), &actions, &attributes, argv.data(), envp.data()));
    // The child is ours and not yet reaped, so its id cannot have been reused.
    UniqueFd pidfd{::pidfd_open(pid, 0)};
    if (!pidfd) {
        const int openError = errno;
        ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        throwErrno(openError);
    }
    std::shared_ptr<ChildProcess> process{new ChildProcess{pid, std::move(pidfd)}};

    inputTheirs.reset();
    output.writeEnd.reset();
    error.writeEnd.reset();
    makeNonBlocking(output.readEnd.get());
    makeNonBlocking(error.readEnd.get());
    ::fcntl(output.readEnd.get(), F_SETPIPE_SZ, preferredPipeCapacity);
    return {std::move(process), std::make_shared<ProcessInput>(std::move(inputOurs)),
            std::move(output.readEnd), std::move(error.readEnd)};
}

ChildProcess::~ChildProcess() {
    if (!reaped_.load()) {
        kill();
        try {
            (void)wait();
        } catch (const std::system_error&) {
            // Nothing is left to reap.
        }
    }
}

void ChildProcess::signal(int number) const noexcept {
    if (!reaped_.load()) {
        // After reaping the descriptor still names the dead process: the call then fails harmlessly.
        (void)::pidfd_send_signal(pidfd_.get(), number, nullptr, 0);
    }
}

void ChildProcess::terminate() noexcept {
    signal(SIGTERM);
}

void ChildProcess::kill() noexcept {
    signal(SIGKILL);
}

ChildProcess::Termination ChildProcess::waitForTermination() {
    siginfo_t info{};
    while (::waitid(P_PIDFD, static_cast<id_t>(pidfd_.get()), &info, WEXITED) != 0) {
        if (errno != EINTR) {
            throwErrno(errno);
        }
    }
    reaped_.store(true);
    // CLD_EXITED: si_status is the exit code; CLD_KILLED, CLD_DUMPED: the signal's number.
    return {info.si_code == CLD_EXITED ? Termination::Kind::exited : Termination::Kind::signalled,
            info.si_status};
}

} // namespace sorvane::platform
