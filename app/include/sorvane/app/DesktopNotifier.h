#pragma once
// Notifications through the desktop's notification service; when there is none, the first
// notification that cannot be shown says so in the log.

#include <atomic>
#include <sorvane/services/platform/DBusNotifier.h>
#include <sorvane/store/Notifier.h>

namespace sorvane {

class DesktopNotifier final : public Notifier {
public:
    DesktopNotifier();

    void requestPermission() override { notifier_.requestPermission(); }
    void notify(const std::string& title, const std::string& body) override;

private:
    platform::DBusNotifier notifier_;
    std::atomic<bool> reported_{false};
};

} // namespace sorvane
