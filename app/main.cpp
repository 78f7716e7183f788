// sorvane: the desktop application. Builds the one store from the live services and shows the main
// window over it.

#include <QApplication>
#include <QIcon>
#include <QSystemTrayIcon>
#include <QTimer>
#include <memory>
#include <sorvane/app/AppearancePalette.h>
#include <sorvane/app/DesktopNotifier.h>
#include <sorvane/app/DialogFolderPicker.h>
#include <sorvane/app/LaunchHooks.h>
#include <sorvane/app/MainWindow.h>
#include <sorvane/app/MenuBarView.h>
#include <sorvane/app/PreviewWindowOnDemand.h>
#include <sorvane/services/QuickLookPreviewer.h>
#include <sorvane/store/AppDependencies.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

int main(int argc, char** argv) {
    using namespace sorvane;
    LaunchHooks::installWarningCounter();
    QApplication application{argc, argv};
    QApplication::setOrganizationName(QStringLiteral("Sorvane"));
    QApplication::setApplicationName(QStringLiteral("Sorvane"));
    QApplication::setDesktopFileName(QStringLiteral("sorvane"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    AppearancePalette::rememberSystemPalette(QApplication::palette());
    // Every window of the application is dark for now: the main window, its menus and its panels.
    QApplication::setPalette(WorkspaceStyle::darkPalette());
    SymbolIcons::installFallbackTheme();

    auto picker = std::make_shared<DialogFolderPicker>();
    const AppDependencies& dependencies =
        AppDependencies::live({picker, std::make_shared<DesktopNotifier>()});
    ScanStore store{dependencies};

    PreviewWindowOnDemand preview;
    QuickLookPreviewer::shared().setPresenter(&preview);

    MainWindow window{store, picker};
    picker->setParentWindow(&window);
    window.centerOnScreen();
    window.show();
    // The tray, where the desktop has one; without it everything else works the same.
    MenuBarView trayMenu{store,
                         {[&window] {
                              window.show();
                              window.raise();
                              window.activateWindow();
                          },
                          [&window] { window.showSettings(); }}};
    QSystemTrayIcon tray;
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        tray.setIcon(SymbolIcons::icon("internaldrive"));
        tray.setToolTip(QStringLiteral("Sorvane"));
        tray.setContextMenu(&trayMenu);
        tray.show();
    }
    LaunchHooks::start(window, store);
    // After the first frame: the icon theme's index and the SVG renderer take tens of milliseconds.
    QTimer::singleShot(0, &window, [] {
        QApplication::setWindowIcon(
            QIcon::fromTheme(QStringLiteral("sorvane"), QIcon(QStringLiteral(":/sorvane.svg"))));
    });

    const int status = QApplication::exec();
    QuickLookPreviewer::shared().setPresenter(nullptr);
    return status;
}
