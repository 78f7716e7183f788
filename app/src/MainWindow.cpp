#include <QAction>
#include <QMenuBar>
#include <QScreen>
#include <sorvane/app/AppCommands.h>
#include <sorvane/app/ContentView.h>
#include <sorvane/app/MainWindow.h>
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

MainWindow::MainWindow(ScanStore& store, QWidget* parent)
    : QMainWindow(parent)
    , commands_(new AppCommands(store, this))
    , content_(new ContentView(store)) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Sorvane"));
    setPalette(WorkspaceStyle::darkPalette());
    setCentralWidget(content_);
    content_->setMinimumSize(minimumContentSize);
    resize(defaultSize);

    menuBar()->setObjectName(QStringLiteral("menuBar"));
    QMenu* file = addMenu(menuBar(), QStringLiteral("&File"), QStringLiteral("fileMenu"));
    file->addAction(commands_->chooseFolder());
    file->addAction(commands_->cancelScan());
    file->addSeparator();
    file->addAction(commands_->settings());
    file->addSeparator();
    file->addAction(commands_->quit());
    QMenu* go = addMenu(menuBar(), QStringLiteral("&Go"), QStringLiteral("goMenu"));
    for (QAction* action : commands_->go()) {
        go->addAction(action);
    }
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
