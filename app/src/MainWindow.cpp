#include <QAction>
#include <QMenuBar>
#include <QScreen>
#include <sorvane/app/AppCommands.h>
#include <sorvane/app/AppRootView.h>
#include <sorvane/app/ContentView.h>
#include <sorvane/app/DialogFolderPicker.h>
#include <sorvane/app/MainWindow.h>
#include <sorvane/app/SettingsView.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {

QMenu* addMenu(QMenuBar* bar, const QString& title, const QString& objectName) {
    QMenu* menu = bar->addMenu(title);
    menu->setObjectName(objectName);
    // Menus are windows of their own: without this they would not take the window's dark palette.
    menu->setAttribute(Qt::WA_WindowPropagation);
    menu->setPalette(WorkspaceStyle::darkPalette());
    return menu;
}

} // namespace

MainWindow::MainWindow(ScanStore& store, std::shared_ptr<FolderPicker> settingsPicker, QWidget* parent)
    : QMainWindow(parent)
    , commands_(new AppCommands(store, this))
    , root_(new AppRootView(store))
    , settingsPicker_(settingsPicker ? std::move(settingsPicker) : std::make_shared<DialogFolderPicker>()) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Sorvane"));
    setPalette(WorkspaceStyle::darkPalette());
    setCentralWidget(root_);
    root_->setMinimumSize(minimumContentSize);
    resize(defaultSize);

    menuBar()->setObjectName(QStringLiteral("menuBar"));
    QMenu* file = addMenu(menuBar(), QStringLiteral("&File"), QStringLiteral("fileMenu"));
    file->addAction(commands_->chooseFolder());
    file->addAction(commands_->cancelScan());
    file->addSeparator();
    file->addAction(commands_->settings());
    file->addSeparator();
    file->addAction(commands_->quit());
    connect(commands_->settings(), &QAction::triggered, this, &MainWindow::showSettings);
    QMenu* go = addMenu(menuBar(), QStringLiteral("&Go"), QStringLiteral("goMenu"));
    for (QAction* action : commands_->go()) {
        go->addAction(action);
    }
}

ContentView* MainWindow::content() const {
    return root_->content();
}

SettingsView* MainWindow::settingsWindow() const {
    return settings_;
}

MainWindow::~MainWindow() {
    delete settings_;
}

void MainWindow::showSettings() {
    if (!settings_) {
        // A window of its own (no parent): it keeps its own palette, and closing it deletes it.
        settings_ = new SettingsView(*settingsPicker_);
    }
    settings_->show();
    settings_->raise();
    settings_->activateWindow();
}

void MainWindow::centerOnScreen() {
    const QScreen* shownOn = screen();
    if (shownOn == nullptr) {
        return;
    }
    const QRect available = shownOn->availableGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(available.center());
    move(frame.topLeft());
}

} // namespace sorvane
