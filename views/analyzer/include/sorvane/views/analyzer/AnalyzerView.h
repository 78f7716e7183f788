#pragma once
// The Analyzer screen: the scan's header with its target menu, facts, filters, mode picker and Rescan;
// the warning banner of a cancelled or partial scan; the progress strip while busy; the summary card,
// the "Largest items" panel and the inspector; and its two sheets (the skipped items, the browser).
// Without a result it shows the two scan buttons over an empty, progress or failure state.
//
// Every change of the store is drawn on the next turn of the event loop, once, however many signals
// came in between, so that a scan streaming partial trees never queues redraws behind one another.

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <sorvane/views/analyzer/AnalyzerMode.h>
#include <string>

class QButtonGroup;

class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace sorvane {

class AnalyzerChartPanel;
class AnalyzerInspector;
class AnalyzerSummaryCard;
class ElidedLabel;
class EmptyStateView;
class ScanStore;
class WorkspaceButton;
class WorkspaceHeader;

class AnalyzerView final : public QWidget {
    Q_OBJECT

public:
    using WidgetFactory = std::function<QWidget*(ScanStore&)>;

    // `makeBrowser` builds the results browser shown in the "Browse folders & cleanup" sheet. Non-owning:
    // the application owns the store.
    AnalyzerView(ScanStore& store, WidgetFactory makeBrowser, QWidget* parent = nullptr);

    // What the filter popover holds (the search filter bar over the store's filter).
    void setFilterBarFactory(WidgetFactory makeFilterBar);

    [[nodiscard]] AnalyzerMode mode() const noexcept { return mode_; }
    [[nodiscard]] const std::optional<std::string>& selectedID() const noexcept { return selectedID_; }
    // The sheets while they are presented, for tests.
    [[nodiscard]] QDialog* skippedSheet() const { return skippedSheet_; }
    [[nodiscard]] QDialog* browseSheet() const { return browseSheet_; }
    // Draws what is pending now instead of on the next turn of the event loop.
    void evaluate();

private:
    void scheduleEvaluation();
    void buildEmptyHeader();
    void buildResultHeader();
    void buildBanner();
    void buildProgress();
    void updateHeader();
    void updateBanner();
    void updateProgress();
    void buildBodies();
    void updateBody();
    [[nodiscard]] std::array<QWidget*, 4> bodies() const;
    void updateResultBody();
    void fillTargetMenu();
    void select(const QString& id);
    void setMode(AnalyzerMode mode);
    void retryFolder();
    void showFilters();
    void showSkipped();
    void showBrowser();
    [[nodiscard]] bool isBusy() const;
    [[nodiscard]] bool isScanning() const;

    ScanStore& store_;
    WidgetFactory makeBrowser_;
    WidgetFactory makeFilterBar_;

    AnalyzerMode mode_ = AnalyzerMode::map;
    std::optional<std::string> selectedID_;
    std::optional<std::string> shownScanId_; // selection is cleared when another scan is shown

    QTimer evaluation_;
    QVBoxLayout* column_ = nullptr;
    WorkspaceHeader* emptyHeader_ = nullptr;
    WorkspaceButton* scanHomeButton_ = nullptr;
    QWidget* resultHeader_ = nullptr;
    QToolButton* targetButton_ = nullptr;
    QMenu* targetMenu_ = nullptr;
    ElidedLabel* facts_ = nullptr;
    QButtonGroup* modes_ = nullptr;
    WorkspaceButton* rescanButton_ = nullptr;
    QToolButton* filterButton_ = nullptr;
    QWidget* banner_ = nullptr;
    QLabel* bannerTitle_ = nullptr;
    ElidedLabel* bannerDetail_ = nullptr;
    WorkspaceButton* retryButton_ = nullptr;
    QWidget* progress_ = nullptr;
    QLabel* progressTitle_ = nullptr;
    QLabel* progressCounts_ = nullptr;
    ElidedLabel* progressPath_ = nullptr;
    WorkspaceButton* pauseButton_ = nullptr;
    // One of these fills the space under the header; all are made once and updated in place.
    QWidget* scanningBody_ = nullptr;
    EmptyStateView* failedBody_ = nullptr;
    EmptyStateView* idleBody_ = nullptr;
    QWidget* resultBody_ = nullptr;
    AnalyzerSummaryCard* summary_ = nullptr;
    AnalyzerChartPanel* chart_ = nullptr;
    AnalyzerInspector* inspector_ = nullptr;
    QWidget* filterPopover_ = nullptr;
    QPointer<QDialog> skippedSheet_;
    QPointer<QDialog> browseSheet_;
};

} // namespace sorvane
