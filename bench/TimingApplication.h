#pragma once
// Times every event the GUI thread delivers (a queued store call is one event): the longest of them
// and how many, since the benchmark last reset them.

#include <QEvent>
#include <QObject>
#include <algorithm>
#include <chrono>
#include <cstdint>

namespace sorvane::bench {

template <class Application> class TimingApplication final : public Application {
public:
    using Clock = std::chrono::steady_clock;
    using Application::Application;

    bool notify(QObject* receiver, QEvent* event) override {
        const auto start = Clock::now();
        const bool handled = Application::notify(receiver, event);
        longest = std::max(longest, Clock::now() - start);
        ++events;
        return handled;
    }

    Clock::duration longest{};
    std::uint64_t events = 0;
};

} // namespace sorvane::bench
