#pragma once
// The main window "Sorvane": the File and Go menus over the section content, always dark.

#include <QMainWindow>

namespace sorvane {

class AppCommands;
class ContentView;
class ScanStore;

class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize defaultSize{1440, 900};
    static constexpr QSize minimumContentSize{1100, 700};

    // Non-owning: the application owns the store.
    explicit MainWindow(ScanStore& store, QWidget* parent = nullptr);

    [[nodiscard]] AppCommands& commands() const noexcept { return *commands_; }
    [[nodiscard]] ContentView& content() const noexcept { return *content_; }

    // Centred on the screen it will open on.
    void centerOnScreen();

private:
    AppCommands* commands_;
    ContentView* content_;
};

} // namespace sorvane
