#include <QApplication>
#include <QIcon>
#include <QSystemTrayIcon>
#include <QTimer>
#include <sorvane/app/AppearancePalette.h>
#include <sorvane/app/DesktopNotifier.h>
#include <sorvane/app/DesktopSession.h>
#include <sorvane/app/DialogFolderPicker.h>
#include <sorvane/app/MainWindow.h>
#include <sorvane/app/MenuBarView.h>
#include <sorvane/app/PreviewWindowOnDemand.h>
#include <sorvane/services/QuickLookPreviewer.h>
#include <sorvane/store/AppDependencies.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {

const QString applicationIcon = QStringLiteral(":/sorvane.svg");

// Before the first widget: every window of the application is dark for now (the main window, its
// menus and its panels), so its icons come from the dark theme whatever the desktop's theme is.
void styleApplication() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    AppearancePalette::rememberSystemPalette(QApplication::palette());
    QApplication::setPalette(WorkspaceStyle::darkPalette());
    SymbolIcons::installWindowTheme();
}

} // namespace

struct DesktopSession::Parts {
    explicit Parts(std::shared_ptr<DialogFolderPicker> folderPicker)
        : picker(std::move(folderPicker))
        , store(AppDependencies::live({picker, std::make_shared<DesktopNotifier>()}))
        , window(store, picker)
        , trayMenu(store, {[this] {
                               window.show();
                               window.raise();
                               window.activateWindow();
                           },
                           [this] { window.showSettings(); }}) {}

    std::shared_ptr<DialogFolderPicker> picker;
    ScanStore store;
    PreviewWindowOnDemand preview;
    MainWindow window;
    MenuBarView trayMenu;
    QSystemTrayIcon tray;
};

DesktopSession::DesktopSession() {
    styleApplication();
    parts_ = std::make_unique<Parts>(std::make_shared<DialogFolderPicker>());
    QuickLookPreviewer::shared().setPresenter(&parts_->preview);
    parts_->picker->setParentWindow(&parts_->window);
    parts_->window.centerOnScreen();
    parts_->window.show();
    // The tray, where the desktop has one; without it everything else works the same. The
    // application's own icon is in colour, so it shows on light and dark panels alike.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        parts_->tray.setIcon(QIcon(applicationIcon));
        parts_->tray.setToolTip(QApplication::applicationName());
        parts_->tray.setContextMenu(&parts_->trayMenu);
        parts_->tray.show();
    }
    // After the first frame: the icon theme's index and the SVG renderer take tens of milliseconds.
    QTimer::singleShot(0, &parts_->window, [] {
        QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("sorvane"), QIcon(applicationIcon)));
    });
}

DesktopSession::~DesktopSession() {
    QuickLookPreviewer::shared().setPresenter(nullptr);
}

MainWindow& DesktopSession::window() const noexcept {
    return parts_->window;
}

ScanStore& DesktopSession::store() const noexcept {
    return parts_->store;
}

} // namespace sorvane
