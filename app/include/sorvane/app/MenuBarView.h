#pragma once
// The tray menu: open the window, follow, pause, resume or cancel a scan, start a home scan, the
// start-up volume's free space, Settings and Quit. Rebuilt whenever a value it shows changes; it is a
// plain QMenu, so it works (and is tested) without a system tray.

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
    void rebuild();

    ScanStore& store_;
    Window window_;
};

} // namespace sorvane
