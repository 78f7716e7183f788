#pragma once
// The screen of the Trash and Downloads sections: the volume sidebar beside the scan results, under a
// toolbar of scan commands. One workspace serves both sections, so moving between them keeps it.

#include <QWidget>

class QAction;
class QSplitter;
class QToolBar;

namespace sorvane {

class ScanResultsView;
class ScanStore;

class AnalyzerWorkspace final : public QWidget {
    Q_OBJECT

public:
    static constexpr int sidebarMinimumWidth = 260;
    static constexpr int sidebarDefaultWidth = 300;
    static constexpr int sidebarMaximumWidth = 360;

    // Non-owning: the application owns the store.
    explicit AnalyzerWorkspace(ScanStore& store, QWidget* parent = nullptr);

    [[nodiscard]] QToolBar* toolBar() const noexcept { return toolBar_; }
    [[nodiscard]] QSplitter* splitter() const noexcept { return splitter_; }
    [[nodiscard]] QAction* refreshVolumes() const noexcept { return refreshVolumes_; }
    [[nodiscard]] QAction* chooseFolder() const noexcept { return chooseFolder_; }
    [[nodiscard]] QAction* scanHome() const noexcept { return scanHome_; }
    [[nodiscard]] QAction* pauseOrResume() const noexcept { return pauseOrResume_; }
    [[nodiscard]] QAction* cancel() const noexcept { return cancel_; }

private:
    void updateCommands();

    ScanStore& store_;
    QToolBar* toolBar_;
    QSplitter* splitter_;
    ScanResultsView* results_;
    QAction* refreshVolumes_;
    QAction* chooseFolder_;
    QAction* scanHome_;
    QAction* pauseOrResume_;
    QAction* cancel_;
};

} // namespace sorvane
