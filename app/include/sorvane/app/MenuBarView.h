#pragma once
// The tray menu: open the window, follow, pause, resume or cancel a scan, start a home scan, the
// start-up volume's free space, Settings and Quit. Its entries are made once and updated in place, so
// a highlighted entry keeps its highlight (and its click) while progress arrives; it is a plain
// QMenu, so it works (and is tested) without a system tray.

#include <QMenu>
#include <functional>

namespace sorvane {

class ScanStore;

// No Q_OBJECT: it declares no signals or slots of its own.
class MenuBarView final : public QMenu {
public:
    struct Window {
        std::function<void()> open;         // shows and raises the main window
        std::function<void()> openSettings; // shows the Settings window
    };

    // Non-owning: the application owns the store.
    MenuBarView(ScanStore& store, Window window, QWidget* parent = nullptr);

private:
    void showState();
    void showFreeSpace();

    ScanStore& store_;
    Window window_;
    QAction* files_;
    QAction* bytes_;
    QAction* scanning_;
    QAction* pauseOrResume_;
    QAction* cancel_;
    QAction* smartScan_;
    QAction* scanHome_;
    QAction* freeSpaceSeparator_;
    QAction* freeSpace_;
};

} // namespace sorvane
