#pragma once
// Runs the built sorvane-scanner as a child process for the tests: arguments, extra environment,
// an optional command in front (setpriv, unshare), pipes on all three standard streams.

#include <sorvane/core/ScannerRecord.h>

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace sorvane::scanner::testing {

class HelperProcess {
public:
    struct Options {
        std::vector<std::string> arguments;
        std::vector<std::string> environment; // NAME=value, added to this process's environment
        std::vector<std::string> prefix;      // a command that runs the helper, such as setpriv ...
        bool closeOutput = false;             // start with standard output already closed for reading
        int outputCapacity = 0;               // bytes the output pipe holds; 0 for the system's default
    };

    explicit HelperProcess(const Options& options);
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;
    ~HelperProcess();

    void send(const std::string& line);
    // False once the helper has closed its standard input (SIGPIPE must be ignored); never blocks.
    [[nodiscard]] bool trySend(const std::string& line);
    void closeInput();
    // The next whole line of standard output, or nothing when output ended or `timeout` passed.
    [[nodiscard]] std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    void signal(int number);
    // Reads until at least `bytes` of one line have come without its end, then reads no more: the
    // helper is in the middle of a long record and soon blocked there on the full pipe. False when
    // the output ended or `timeout` passed first.
    [[nodiscard]] bool readIntoARecord(std::size_t bytes, std::chrono::milliseconds timeout);
    // Reads the rest of the output and waits; the raw wait status.
    int finish();

    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    [[nodiscard]] const std::string& errorText() const { return error_; }
    [[nodiscard]] pid_t pid() const { return pid_; }

private:
    bool pump(std::chrono::milliseconds timeout);

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int errorFd_ = -1;
    std::string buffer_;
    std::vector<std::string> lines_;
    std::size_t delivered_ = 0;
    std::string error_;
    int status_ = 0;
    bool finished_ = false;
};

struct HelperRun {
    int exitCode = -1; // -1 when ended by a signal
    int status = 0;    // the raw wait status
    std::vector<ScannerRecord> records;
    std::vector<std::string> lines;
    std::string errorText;

    [[nodiscard]] const ScanResult& result() const;
    [[nodiscard]] std::vector<const ScannerRecord*> ofKind(ScannerRecord::RecordKind kind) const;
};

// Runs the helper to its end on `target` with the given extra arguments.
[[nodiscard]] HelperRun runHelper(const std::string& target, std::vector<std::string> extraArguments = {},
                                  std::vector<std::string> environment = {},
                                  std::vector<std::string> prefix = {});

[[nodiscard]] HelperRun collect(HelperProcess& process);

} // namespace sorvane::scanner::testing
