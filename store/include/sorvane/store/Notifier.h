#pragma once
// Local user notifications. The desktop's notification service sits behind it; tests record the calls.

#include <string>

namespace sorvane {

class Notifier {
public:
    Notifier() = default;
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;
    virtual ~Notifier() = default;

    // Asks once for permission to show alerts with sound; the answer is not reported back.
    virtual void requestPermission() = 0;
    // Posts one notification now, with the default sound and a fresh identifier, so two equal
    // notifications are both delivered. Never waits and never fails: a refused one is dropped.
    virtual void notify(const std::string& title, const std::string& body) = 0;
};

} // namespace sorvane
