#pragma once
// Local notifications through the desktop's notification service (org.freedesktop.Notifications on
// the session bus). Without a session bus or a service nothing is shown and nothing fails.

#include <QVariantList>
#include <atomic>
#include <memory>
#include <string>

namespace sorvane::platform {

// Who the notifications come from: the desktop shows the icon and groups them (and applies the user's
// settings for them) by the desktop entry. Empty names are left out.
struct NotificationSender {
    std::string applicationName = "Sorvane";
    std::string iconName;
    std::string desktopEntry;
};

class DBusNotifier {
public:
    using Sender = NotificationSender;

    explicit DBusNotifier(Sender sender = {});
    DBusNotifier(const DBusNotifier&) = delete;
    DBusNotifier& operator=(const DBusNotifier&) = delete;

    // Asks the service for its information without waiting; permission counts as granted once it
    // answers. Needs the GUI thread's event loop to hear the answer.
    void requestPermission();
    [[nodiscard]] bool permissionGranted() const noexcept { return granted_->load(); }

    // Sends one notification now and never waits for the reply. Each gets an identifier of its own
    // from the service, so two equal notifications are both shown.
    void notify(const std::string& title, const std::string& body);

    // The arguments of the service's Notify call for one new notification.
    [[nodiscard]] static QVariantList notifyArguments(const Sender& sender, const std::string& title,
                                                      const std::string& body);

private:
    Sender sender_;
    std::shared_ptr<std::atomic<bool>> granted_; // shared with a reply that may come after this is gone
};

} // namespace sorvane::platform
