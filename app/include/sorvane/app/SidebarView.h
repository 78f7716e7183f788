#pragma once
// The analyzer workspace's sidebar: the mounted volumes with their capacity bars and saved-scan
// hints, buttons that scan a folder or the home folder, the current scan's state and controls, its
// live figures and the loaded result's totals. It keeps no state of its own: everything follows the
// store. The volume rows are rebuilt only when the volumes or their saved scans change; every other
// value is updated in place, so a button held down while progress arrives keeps its press.

#include <QScrollArea>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace sorvane {

class BusySpinner;
class ElidedLabel;
class ScanStore;
class SidebarMetricRow;
class SidebarVolumeRow;

class SidebarView final : public QScrollArea {
    Q_OBJECT

public:
    // Non-owning: the application owns the store.
    explicit SidebarView(ScanStore& store, QWidget* parent = nullptr);

private:
    void showVolumes();
    void showScan();
    void showStatus(bool backgroundLoading);
    void showProgress(bool scanning, bool backgroundLoading);
    void showResult();
    void showCloudPaths(const std::vector<std::string>& paths);

    ScanStore& store_;
    QLabel* volumesHeader_;
    QVBoxLayout* volumeList_;
    std::vector<SidebarVolumeRow*> volumeRows_;
    QPushButton* chooseFolder_;
    QPushButton* homeFolder_;
    QLabel* statusSymbol_;
    BusySpinner* statusSpinner_;
    QLabel* statusText_;
    QWidget* controls_;
    QPushButton* pauseOrResume_;
    QWidget* selectedTarget_;
    ElidedLabel* selectedPath_;
    QWidget* progress_;
    SidebarMetricRow* scanned_;
    SidebarMetricRow* files_;
    SidebarMetricRow* folders_;
    SidebarMetricRow* elapsed_;
    SidebarMetricRow* filesPerSecond_;
    SidebarMetricRow* bytesPerSecond_;
    QLabel* waiting_;
    QLabel* waitingPath_;
    QWidget* result_;
    SidebarMetricRow* total_;
    SidebarMetricRow* totalFiles_;
    SidebarMetricRow* totalFolders_;
    SidebarMetricRow* duration_;
    SidebarMetricRow* skipped_;
    QLabel* cloudNote_;
    QVBoxLayout* cloudPaths_;
    std::vector<std::string> shownCloudPaths_;
};

} // namespace sorvane
