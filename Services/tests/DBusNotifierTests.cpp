#include <sorvane/testsupport/ScopedEnvironment.h>

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <sorvane/services/platform/DBusNotifier.h>

namespace sorvane {
namespace {

// Without a session bus nothing is shown, nothing waits and nothing fails. (The bus address is read
// when the process first connects, so this holds when the test runs in a process of its own.)
TEST(DBusNotifierTests, WithoutASessionBusNotificationsAreDroppedQuietly) {
    testsupport::ScopedEnvironment environment;
    environment.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/sorvane-test-bus");
    static int argc = 1;
    static char name[] = "dbus_notifier_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        static QCoreApplication app{argc, argv};
    }
    platform::DBusNotifier notifier;
    notifier.requestPermission();
    notifier.notify("Scan Complete", "Found 1 KB across 1 files.");
    QCoreApplication::processEvents();
    EXPECT_FALSE(notifier.permissionGranted());
}

} // namespace
} // namespace sorvane
