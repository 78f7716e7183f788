#pragma once
// The two kinds of failure every operation of the system tells apart: a user-facing error, whose
// what() is the sentence shown to the user, and the cancellation of a job, which is never shown.

#include <stdexcept>
#include <stop_token>

namespace sorvane {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Deliberately not an Error: `catch (const Error&)` must never swallow a cancellation.
class CancellationError : public std::exception {
public:
    [[nodiscard]] const char* what() const noexcept override { return "The operation was cancelled."; }
};

// Throws CancellationError when a stop was requested; the check point of every blocking job.
inline void throwIfStopRequested(const std::stop_token& token) {
    if (token.stop_requested()) {
        throw CancellationError{};
    }
}

} // namespace sorvane
