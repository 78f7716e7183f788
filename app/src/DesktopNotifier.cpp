#include <QCoreApplication>
#include <QGuiApplication>
#include <sorvane/app/DesktopNotifier.h>
#include <sorvane/app/Logging.h>
#include <sorvane/core/DisplayText.h>

namespace sorvane {

// The icon is the one the desktop entry names, installed in the hicolor theme.
DesktopNotifier::DesktopNotifier()
    : notifier_({QCoreApplication::applicationName().toStdString(), "sorvane",
                 QGuiApplication::desktopFileName().toStdString()}) {}

void DesktopNotifier::notify(const std::string& title, const std::string& body) {
    if (!notifier_.permissionGranted() && !reported_.exchange(true)) {
        qCInfo(appLog, "no desktop notification service answered; notifications are not shown.");
    }
    notifier_.notify(text::visibleName(title), text::visibleName(body)); // names in them stay legible
}

} // namespace sorvane
