#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QStringList>
#include <QVariantMap>
#include <sorvane/services/platform/DBusNotifier.h>

namespace sorvane::platform {
namespace {

QDBusMessage serviceCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                          QStringLiteral("/org/freedesktop/Notifications"),
                                          QStringLiteral("org.freedesktop.Notifications"), method);
}

} // namespace

DBusNotifier::DBusNotifier()
    : granted_(std::make_shared<std::atomic<bool>>(false)) {}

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
    // Replacing id 0: a new notification. No hints: the service plays its own default sound.
    QDBusMessage message = serviceCall(QStringLiteral("Notify"));
    message << QStringLiteral("Sorvane") << 0U << QString{} << QString::fromStdString(title)
            << QString::fromStdString(body) << QStringList{} << QVariantMap{} << -1;
    (void)bus.send(message);
}

} // namespace sorvane::platform
