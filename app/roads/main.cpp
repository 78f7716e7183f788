// sorvane-roads: the application exactly as `sorvane` starts it, driven along the unattended roads that
// the environment names (LaunchHooks.h): the window smoke test, the walkthrough, the screenshots and
// the start-up benchmark. Built with the tests, never installed.

#include <QApplication>
#include <sorvane/app/CommandLine.h>
#include <sorvane/app/DesktopSession.h>
#include "LaunchHooks.h"

int main(int argc, char** argv) {
    using namespace sorvane;
    LaunchHooks::installWarningCounter();
    CommandLine::nameApplication();
    QApplication application{argc, argv};
    const DesktopSession session;
    LaunchHooks::start(session.window(), session.store());
    return QApplication::exec();
}
