#pragma once
// The main window "Sorvane": the File and Go menus over the section content, always dark.

#include <QMainWindow>
#include <QPointer>
#include <memory>

namespace sorvane {

class AppCommands;
class AppRootView;
class FolderPicker;
class SettingsView;
class ContentView;
class ScanStore;

class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize defaultSize{1440, 900};
    static constexpr QSize minimumContentSize{1100, 700};

    // Non-owning: the application owns the store. `settingsPicker` is the folder panel of the Settings
    // window; without one it uses the desktop's dialog.
    explicit MainWindow(ScanStore& store, std::shared_ptr<FolderPicker> settingsPicker = nullptr,
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    [[nodiscard]] AppCommands& commands() const noexcept { return *commands_; }
    [[nodiscard]] AppRootView& root() const noexcept { return *root_; }
    // The sections, once onboarding is complete; none while the guide shows.
    [[nodiscard]] ContentView* content() const;

    // Centred on the screen it will open on.
    void centerOnScreen();

    // Opens the Settings window, or raises it when it is open.
    void showSettings();
    // The open Settings window, if any.
    [[nodiscard]] SettingsView* settingsWindow() const;

private:
    AppCommands* commands_;
    AppRootView* root_;
    std::shared_ptr<FolderPicker> settingsPicker_;
    QPointer<SettingsView> settings_;
};

} // namespace sorvane
