#include "HelperProcess.h"

#include <sorvane/core/RecordCodec.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace sorvane::scanner::testing {
namespace {

void makePipe(std::array<int, 2>& ends) {
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
}

} // namespace

HelperProcess::HelperProcess(const Options& options) {
    std::array<int, 2> in{}, out{}, err{};
    makePipe(in);
    makePipe(out);
    makePipe(err);
    if (options.outputCapacity > 0) {
        (void)::fcntl(out[0], F_SETPIPE_SZ, options.outputCapacity);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);

    std::vector<std::string> argv = options.prefix;
    argv.emplace_back(SORVANE_SCANNER_EXECUTABLE);
    argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argvPointers;
    for (auto& argument : argv) {
        argvPointers.push_back(argument.data());
    }
    argvPointers.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        environment.emplace_back(*variable);
    }
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());
    std::vector<char*> environmentPointers;
    for (auto& variable : environment) {
        environmentPointers.push_back(variable.data());
    }
    environmentPointers.push_back(nullptr);

    const int spawned = ::posix_spawnp(&pid_, argvPointers[0], &actions, nullptr, argvPointers.data(),
                                       environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned != 0) {
        throw std::runtime_error("could not start the helper");
    }
    input_ = in[1];
    output_ = out[0];
    errorFd_ = err[0];
    if (options.closeOutput) {
        ::close(output_);
        output_ = -1;
    }
}

HelperProcess::~HelperProcess() {
    if (!finished_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        (void)finish();
    }
    for (const int fd : {input_, output_, errorFd_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void HelperProcess::send(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(::write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

bool HelperProcess::trySend(const std::string& line) {
    pollfd writable{input_, POLLOUT, 0};
    if (input_ < 0 || ::poll(&writable, 1, 0) < 0 || (writable.revents & (POLLERR | POLLHUP)) != 0) {
        return false;
    }
    if ((writable.revents & POLLOUT) == 0) {
        return true; // a helper that reads no more must not block the test: the line is dropped
    }
    const std::string text = line + "\n";
    return ::write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

void HelperProcess::closeInput() {
    if (input_ >= 0) {
        ::close(input_);
        input_ = -1;
    }
}

void HelperProcess::signal(int number) {
    ::kill(pid_, number);
}

bool HelperProcess::readIntoARecord(std::size_t bytes, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (buffer_.size() < bytes) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || output_ < 0 || !pump(left)) {
            return false;
        }
    }
    return true;
}

bool HelperProcess::pump(std::chrono::milliseconds timeout) {
    std::array<pollfd, 2> ready{{{output_, POLLIN, 0}, {errorFd_, POLLIN, 0}}};
    if (::poll(ready.data(), ready.size(), static_cast<int>(timeout.count())) <= 0) {
        return false;
    }
    std::array<char, 65536> bytes{};
    bool open = false;
    for (std::size_t index = 0; index < ready.size(); ++index) {
        int& fd = index == 0 ? output_ : errorFd_;
        if (fd < 0) {
            continue;
        }
        if (ready[index].revents == 0) {
            open = true;
            continue;
        }
        const ssize_t count = ::read(fd, bytes.data(), bytes.size());
        if (count <= 0) {
            ::close(fd);
            fd = -1;
            continue;
        }
        open = true;
        if (index == 1) {
            error_.append(bytes.data(), static_cast<std::size_t>(count));
            continue;
        }
        buffer_.append(bytes.data(), static_cast<std::size_t>(count));
        for (auto end = buffer_.find('\n'); end != std::string::npos; end = buffer_.find('\n')) {
            lines_.push_back(buffer_.substr(0, end));
            buffer_.erase(0, end + 1);
        }
    }
    return open;
}

std::optional<std::string> HelperProcess::readLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (delivered_ == lines_.size()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || (output_ < 0 && errorFd_ < 0) || !pump(left)) {
            if (delivered_ == lines_.size()) {
                return std::nullopt;
            }
        }
    }
    return lines_[delivered_++];
}

int HelperProcess::finish() {
    while ((output_ >= 0 || errorFd_ >= 0) && pump(std::chrono::milliseconds(60'000))) {
    }
    if (!buffer_.empty()) {
        lines_.push_back(std::exchange(buffer_, {}));
    }
    if (!finished_) {
        while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
        }
        finished_ = true;
    }
    return status_;
}

const ScanResult& HelperRun::result() const {
    const auto results = ofKind(ScannerRecord::RecordKind::result);
    if (results.size() != 1 || !results.front()->result) {
        throw std::runtime_error("expected exactly one result record; standard error: " + errorText);
    }
    return *results.front()->result;
}

std::vector<const ScannerRecord*> HelperRun::ofKind(ScannerRecord::RecordKind kind) const {
    std::vector<const ScannerRecord*> found;
    for (const auto& record : records) {
        if (record.type == kind) {
            found.push_back(&record);
        }
    }
    return found;
}

HelperRun collect(HelperProcess& process) {
    const int status = process.finish();
    HelperRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.status = status;
    run.lines = process.lines();
    run.errorText = process.errorText();
    for (const auto& line : run.lines) {
        // Every line must decode: a line that does not is a fault of the helper.
        run.records.push_back(json::decodeScannerRecord(line));
    }
    return run;
}

HelperRun runHelper(const std::string& target, std::vector<std::string> extraArguments,
                    std::vector<std::string> environment, std::vector<std::string> prefix) {
    std::vector<std::string> arguments{"--scan-id", "TEST",        "--target",
                                       target,      "--max-depth", "9223372036854775807"};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    HelperProcess process({arguments, std::move(environment), std::move(prefix), false});
    process.closeInput();
    return collect(process);
}

} // namespace sorvane::scanner::testing
