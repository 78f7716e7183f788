#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QStringList>
#include <QVariantMap>
#include <utility>
#include <sorvane/services/platform/DBusNotifier.h>

namespace sorvane::platform {
namespace {

QDBusMessage serviceCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                          QStringLiteral("/org/freedesktop/Notifications"),
                                          QStringLiteral("org.freedesktop.Notifications"), method);
}

} // namespace

DBusNotifier::DBusNotifier(Sender sender)
    : sender_(std::move(sender))
    , granted_(std::make_shared<std::atomic<bool>>(false)) {}

void DBusNotifier::requestPermission() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    auto* watcher =
        new QDBusPendingCallWatcher(bus.asyncCall(serviceCall(QStringLiteral("GetServerInformation"))));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [granted = granted_](QDBusPendingCallWatcher* finished) {
                         granted->store(!finished->isError());
                         finished->deleteLater();
                     });
}

void DBusNotifier::notify(const std::string& title, const std::string& body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    QDBusMessage message = serviceCall(QStringLiteral("Notify"));
    message.setArguments(notifyArguments(sender_, title, body));
    (void)bus.send(message);
}

QVariantList DBusNotifier::notifyArguments(const Sender& sender, const std::string& title,
                                           const std::string& body) {
    // No sound hint: the service plays its own default sound.
    QVariantMap hints;
    if (!sender.desktopEntry.empty()) {
        hints.insert(QStringLiteral("desktop-entry"), QString::fromStdString(sender.desktopEntry));
    }
    // Replacing id 0: a new notification; timeout -1: the service's own.
    return {QString::fromStdString(sender.applicationName),
            0U,
            QString::fromStdString(sender.iconName),
            QString::fromStdString(title),
            QString::fromStdString(body),
            QStringList{},
            hints,
            -1};
}

} // namespace sorvane::platform
