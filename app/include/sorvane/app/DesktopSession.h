#pragma once
// The application as a user starts it: the one store over the live services, the main window over it
// and the tray icon, on an application styled dark with its own icons.

#include <memory>

namespace sorvane {

class MainWindow;
class ScanStore;

class DesktopSession {
public:
    // Call once the QApplication exists; the window is shown at once.
    DesktopSession();
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    [[nodiscard]] MainWindow& window() const noexcept;
    [[nodiscard]] ScanStore& store() const noexcept;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace sorvane
