#pragma once
// The handle of one store job: its identity and the stop source its work listens to. Copies refer to
// the same job; two handles are equal exactly when they are copies of one another.

#include <cstdint>
#include <memory>
#include <stop_token>

namespace sorvane {

class TaskHandle {
public:
    // A new job with a fresh identity, not cancelled.
    [[nodiscard]] static TaskHandle make();

    // Asks the job to stop; its work sees it through `stopToken()`. Never waits.
    void cancel() const noexcept;
    [[nodiscard]] bool isCancelled() const noexcept;
    [[nodiscard]] std::stop_token stopToken() const noexcept;
    [[nodiscard]] std::uint64_t identity() const noexcept { return state_->identity; }

    friend bool operator==(const TaskHandle& a, const TaskHandle& b) noexcept { return a.state_ == b.state_; }

private:
    struct State {
        std::uint64_t identity = 0;
        std::stop_source stop;
    };
    explicit TaskHandle(std::shared_ptr<State> state)
        : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

} // namespace sorvane
