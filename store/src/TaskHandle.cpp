/*
 * The handle's methods work on one shared state, so a token from stopToken() sees a cancel() made
 * through the handle.
 */
#include <atomic>
#include <sorvane/store/TaskHandle.h>

namespace sorvane {

TaskHandle TaskHandle::make() {
    static std::atomic<std::uint64_t> nextIdentity{1};
    auto state = std::make_shared<State>();
    // Relaxed order suffices: the numbers need to be distinct, nothing more.
    state->identity = nextIdentity.fetch_add(1, std::memory_order_relaxed);
    return TaskHandle{std::move(state)};
}

void TaskHandle::cancel() const noexcept {
    state_->stop.request_stop();
}

bool TaskHandle::isCancelled() const noexcept {
    return state_->stop.stop_requested();
}

std::stop_token TaskHandle::stopToken() const noexcept {
    return state_->stop.get_token();
}

} // namespace sorvane
