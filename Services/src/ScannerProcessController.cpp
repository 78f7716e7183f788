#include <atomic>
#include <sorvane/services/ScannerProcessController.h>
#include <string>

namespace sorvane {

ScannerProcessController::Token ScannerProcessController::makeToken() noexcept {
    static std::atomic<Token> next{1};
    return next.fetch_add(1);
}

void ScannerProcessController::claim(Token token) {
    const std::scoped_lock held{lock_};
    token_ = token;
}

bool ScannerProcessController::set(std::shared_ptr<platform::ChildProcess> process,
                                   std::shared_ptr<platform::ProcessInput> input, Token token) {
    const std::scoped_lock held{lock_};
    if (token_ != token) {
        return false;
    }
    process_ = std::move(process);
    input_ = std::move(input);
    return true;
}

void ScannerProcessController::clear(const platform::ChildProcess* process) {
    const std::scoped_lock held{lock_};
    if (process_.get() == process) {
        process_.reset();
        input_.reset();
    }
}

void ScannerProcessController::send(std::string_view command) {
    std::string line{command};
    line.push_back('\n');
    std::shared_ptr<platform::ProcessInput> input;
    {
        const std::scoped_lock held{lock_};
        input = input_;
    }
    if (input) {
        (void)input->write(line);
    }
}

void ScannerProcessController::terminate(std::optional<Token> token) {
    std::shared_ptr<platform::ChildProcess> process;
    {
        const std::scoped_lock held{lock_};
        if (token && token_ != token) {
            return;
        }
        token_.reset();
        process = std::move(process_);
        input_.reset();
    }
    if (process) {
        process->terminate();
    }
}

} // namespace sorvane
