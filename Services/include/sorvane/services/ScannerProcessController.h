#pragma once
// Holds the one running scanner helper, the write end of its standard input and the token of the scan
// that owns the controller. The most recently started scan owns it: only that scan may register its
// helper, and a cancellation with an older token does nothing. Safe from any thread; the lock is held
// only while the fields are read or written, never across a write or a signal.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <sorvane/services/platform/ChildProcess.h>
#include <string_view>

namespace sorvane {

class ScannerProcessController {
public:
    // Identifies one scan call; unique within the process.
    using Token = std::uint64_t;

    ScannerProcessController() = default;
    ScannerProcessController(const ScannerProcessController&) = delete;
    ScannerProcessController& operator=(const ScannerProcessController&) = delete;

    [[nodiscard]] static Token makeToken() noexcept;

    // The scan with `token` owns the controller from now on; an older helper stays registered until
    // this scan registers its own.
    void claim(Token token);

    // Registers the helper of the scan with `token`; false, changing nothing, when that scan no longer
    // owns the controller (a newer scan claimed it, or a cancellation cleared the token).
    [[nodiscard]] bool set(std::shared_ptr<platform::ChildProcess> process,
                           std::shared_ptr<platform::ProcessInput> input, Token token);

    // Forgets the helper and its input when `process` is the registered one (by identity); the token stays.
    void clear(const platform::ChildProcess* process);

    // Writes `command` and a line feed to the registered helper's standard input; nothing without one.
    // A helper that has gone absorbs the write.
    void send(std::string_view command);

    // With no token, or the held one: clears the token, forgets the helper and asks it to terminate.
    // With another token, or none held: nothing.
    void terminate(std::optional<Token> token);

private:
    std::mutex lock_;
    std::shared_ptr<platform::ChildProcess> process_;
    std::shared_ptr<platform::ProcessInput> input_;
    std::optional<Token> token_;
};

} // namespace sorvane
