// sorvane: the desktop application. Answers --help and --version without a window; otherwise builds
// the one store from the live services and shows the main window over it.

#include <QApplication>
#include <sorvane/app/CommandLine.h>
#include <sorvane/app/DesktopSession.h>

int main(int argc, char** argv) {
    using namespace sorvane;
    CommandLine::nameApplication();
    if (const auto answered = CommandLine::answerBeforeWindow(argc, argv)) {
        return *answered;
    }
    QApplication application{argc, argv};
    if (const auto refused = CommandLine::refuseUnknown(QApplication::arguments())) {
        return *refused;
    }
    const DesktopSession session;
    return QApplication::exec();
}
