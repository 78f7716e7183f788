#pragma once
// Browses the scan result the store holds: filtered by the store's filter, focused on the store's
// focused node, shown in one of five modes below the summary bar, the comparison with the previous
// scan, the filter bar and the breadcrumbs. Without a result it invites the user to choose a folder
// or scan the home folder. What it shows is derived once per (result, filter, focus), never per paint.

#include <QWidget>
#include <sorvane/core/CleanupRecommendation.h>
#include <sorvane/views/browser/ResultsMode.h>
#include <vector>

class QLabel;
class QListView;
class QStackedLayout;
class QTimer;
class QTreeView;
class QVBoxLayout;

namespace sorvane {

class BreadcrumbBar;
class ChartCanvas;
class CleanupView;
class ElidedLabel;
class EmptyStateView;
class FolderTreeDelegate;
class FolderTreeModel;
class LargestFilesModel;
class ResultsDeriver;
class ResultsSummaryBar;
class ScanStore;
class SearchFilterBar;
struct TreeNode;

class ScanResultsView final : public QWidget {
    Q_OBJECT

public:
    // Non-owning: the application owns the store.
    explicit ScanResultsView(ScanStore& store, QWidget* parent = nullptr);
    ~ScanResultsView() override;

    [[nodiscard]] ResultsMode chartMode() const noexcept { return chartMode_; }
    // Whether a filtering runs on a worker; until it ends the last finished result stays shown.
    [[nodiscard]] bool isFiltering() const noexcept;
    void setChartMode(ResultsMode mode);

    // The cleanup recommendations of the whole filtered tree; empty outside the cleanup mode.
    [[nodiscard]] const std::vector<CleanupRecommendation>& recommendations() const noexcept {
        return recommendations_;
    }
    [[nodiscard]] bool includeDeveloperCleanup() const noexcept { return includeDeveloperCleanup_; }
    void setIncludeDeveloperCleanup(bool include);

    // The chart modes' split: the chart (over its legend) beside or above the inspector.
    [[nodiscard]] static QWidget* chartSplit(QWidget* chart, QWidget* inspector);

Q_SIGNALS:
    void recommendationsChanged();

private:
    void build();
    void showResultOrInvitation();
    void showDerivation();
    void showSummary();
    void showComparison();
    void showLoadState();
    void showMode();
    void refreshRecommendations();
    // Makes `node` the store's focus and asks the store to load it when it is incomplete.
    void focus(const TreeNode& node);

    [[nodiscard]] QWidget* modeContent(ResultsMode mode);
    [[nodiscard]] QWidget* createTreemapChart();
    [[nodiscard]] QWidget* createSunburstChart();
    // The chart of a chart mode over the category legend; the chart follows the focus.
    [[nodiscard]] QWidget* chartOverLegend(ChartCanvas* chart);
    void showChartRoot();
    [[nodiscard]] QWidget* createCleanupView();
    [[nodiscard]] QListView* largestFilesList();
    [[nodiscard]] QTreeView* folderTree();
    void showFileMenu(QListView& list, const QPoint& at);

    ScanStore& store_;
    ResultsMode chartMode_ = ResultsMode::treemap;
    bool includeDeveloperCleanup_ = false;
    std::vector<CleanupRecommendation> recommendations_;

    ResultsDeriver* deriver_;
    LargestFilesModel* largestModel_;
    FolderTreeModel* treeModel_;
    FolderTreeDelegate* treeDelegate_ = nullptr;
    ChartCanvas* chart_ = nullptr;       // the chart mode's chart, while one is shown
    CleanupView* cleanupView_ = nullptr; // the cleanup mode's view, while it is shown
    QTimer* spinner_;
    int spinnerAngle_ = 0;

    QStackedLayout* pages_ = nullptr;
    EmptyStateView* invitation_ = nullptr;
    QWidget* results_ = nullptr;
    ResultsSummaryBar* summary_ = nullptr;
    QWidget* comparison_ = nullptr;
    QVBoxLayout* comparisonHolder_ = nullptr;
    SearchFilterBar* filterBar_ = nullptr;
    BreadcrumbBar* breadcrumbs_ = nullptr;
    QWidget* loadError_ = nullptr;
    ElidedLabel* loadErrorText_ = nullptr;
    QVBoxLayout* contentHolder_ = nullptr;
    QWidget* content_ = nullptr;
};

} // namespace sorvane
