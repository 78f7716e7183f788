#pragma once
// Runs a function when the scope ends, on every path out of it.

#include <utility>

namespace sorvane {

template <class Function> class ScopeGuard {
public:
    explicit ScopeGuard(Function function)
        : function_(std::move(function)) {}
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ~ScopeGuard() {
        if (active_) {
            function_();
        }
    }
    void dismiss() noexcept { active_ = false; }

private:
    Function function_;
    bool active_ = true;
};

} // namespace sorvane
