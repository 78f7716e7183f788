#pragma once
// The Settings window: theme, completion notifications, the low-disk threshold, the folders scans
// ignore and the onboarding. Every value goes through the typed settings; the window takes its
// colours from the "appearance" setting it edits.

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QSlider;
class QVBoxLayout;

namespace sorvane {

class FolderPicker;

class SettingsView final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize fixedSize{560, 540};

    // Non-owning: the application owns the picker (the desktop's folder panel).
    explicit SettingsView(FolderPicker& picker, QWidget* parent = nullptr);

    // Asks for a folder and adds it to the ignored list.
    void addIgnoredFolder();

protected:
    void showEvent(QShowEvent* event) override;
    // Esc closes the window, as it closes the desktop's other settings windows.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void loadIgnoredPaths();
    void storeIgnoredPaths(const QStringList& paths);
    void showIgnoredPaths();
    void showSettings();

    FolderPicker& picker_;
    QButtonGroup* theme_;
    QCheckBox* notifications_;
    QWidget* lowDiskRow_;
    QSlider* lowDisk_;
    QLabel* lowDiskValue_;
    QVBoxLayout* ignoredRows_;
    QStringList ignoredPaths_;
};

} // namespace sorvane
