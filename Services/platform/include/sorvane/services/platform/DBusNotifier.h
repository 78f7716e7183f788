#pragma once
// Local notifications through the desktop's notification service (org.freedesktop.Notifications on
// the session bus). Without a session bus or a service nothing is shown and nothing fails.

#include <atomic>
#include <memory>
#include <string>

namespace sorvane::platform {

class DBusNotifier {
public:
    DBusNotifier();
    DBusNotifier(const DBusNotifier&) = delete;
    DBusNotifier& operator=(const DBusNotifier&) = delete;

    // Asks the service for its information without waiting; permission counts as granted once it
    // answers. Needs the GUI thread's event loop to hear the answer.
    void requestPermission();
    [[nodiscard]] bool permissionGranted() const noexcept { return granted_->load(); }

    // Sends one notification now and never waits for the reply. Each gets an identifier of its own
    // from the service, so two equal notifications are both shown.
    void notify(const std::string& title, const std::string& body);

private:
    std::shared_ptr<std::atomic<bool>> granted_; // shared with a reply that may come after this is gone
};

} // namespace sorvane::platform
