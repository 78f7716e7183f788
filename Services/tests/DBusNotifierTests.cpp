#include <sorvane/testsupport/ScopedEnvironment.h>

#include <QCoreApplication>
#include <QVariantMap>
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

// The desktop shows the sender's icon and files the notification under its desktop entry; a sender
// that names neither sends no empty icon or hint.
TEST(DBusNotifierTests, TheNotifyCallNamesTheSendersIconAndDesktopEntry) {
    struct Case {
        platform::DBusNotifier::Sender sender;
        QString icon;
        QVariantMap hints;
    };
    const Case cases[] = {
        {{"Sorvane", "sorvane", "example.sorvane.Sorvane"},
         QStringLiteral("sorvane"),
         {{QStringLiteral("desktop-entry"), QStringLiteral("example.sorvane.Sorvane")}}},
        {{}, QString{}, {}},
    };
    for (const auto& c : cases) {
        const QVariantList arguments =
            platform::DBusNotifier::notifyArguments(c.sender, "Scan Complete", "Found 1 KB.");
        ASSERT_EQ(arguments.size(), 8);
        EXPECT_EQ(arguments[0].toString(), QStringLiteral("Sorvane"));
        EXPECT_EQ(arguments[1].toUInt(), 0U) << "a new notification, replacing none";
        EXPECT_EQ(arguments[2].toString(), c.icon);
        EXPECT_EQ(arguments[3].toString(), QStringLiteral("Scan Complete"));
        EXPECT_EQ(arguments[4].toString(), QStringLiteral("Found 1 KB."));
        EXPECT_EQ(arguments[6].toMap(), c.hints) << c.sender.desktopEntry;
    }
}

} // namespace
} // namespace sorvane
