#include "FolderTreeDelegate.h"
#include "LargestFileDelegate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QSplitter>
#include <QStackedLayout>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/browser/AdaptiveChartSplit.h>
#include <sorvane/views/browser/BreadcrumbBar.h>
#include <sorvane/views/browser/FolderTreeModel.h>
#include <sorvane/views/browser/LargestFilesModel.h>
#include <sorvane/views/browser/ResultsDeriver.h>
#include <sorvane/views/browser/ResultsSummaryBar.h>
#include <sorvane/views/browser/ScanResultsView.h>
#include <sorvane/views/browser/SearchFilterBar.h>
#include <sorvane/views/browser/SnapshotCompareView.h>
#include <sorvane/views/browser/SummaryFigures.h>
#include <sorvane/views/charts/CategoryLegendView.h>
#include <sorvane/views/cleanup/CleanupView.h>
#include <sorvane/views/charts/SunburstChartView.h>
#include <sorvane/views/charts/TreemapChartView.h>
#include <sorvane/views/kit/LayoutRemoval.h>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/EmptyStateView.h>
#include <sorvane/views/kit/Hairline.h>
#include <sorvane/views/kit/LinuxWording.h>
#include <sorvane/views/kit/PlatformActions.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {

constexpr int largestListMinimumWidth = 360;
constexpr int largestListIdealWidth = 520;
constexpr int folderTreeMinimumWidth = 320;
constexpr int spinnerInterval = 80;

// The folders a failed background load was asked for: the scanned folder and those it was told
// to bring in first.
std::unordered_set<std::string> requestedFolders(const ScanStore& store) {
    std::unordered_set<std::string> folders(store.prioritizedDirectoryPaths().begin(),
                                            store.prioritizedDirectoryPaths().end());
    if (store.result()) {
        folders.insert(store.result()->targetPath);
        folders.insert(store.result()->root.path);
    }
    return folders;
}

// The paths of the folders open in `tree`; only rows already made can be open.
std::unordered_set<std::string> expandedPaths(const QTreeView& tree) {
    std::unordered_set<std::string> paths;
    const QAbstractItemModel& model = *tree.model();
    std::vector<QModelIndex> pending{model.index(0, 0)};
    while (!pending.empty()) {
        const QModelIndex at = pending.back();
        pending.pop_back();
        if (!at.isValid() || !tree.isExpanded(at)) {
            continue;
        }
        paths.insert(utf8Text(at.data(FolderTreeModel::pathRole).toString()));
        for (int row = 0; row < model.rowCount(at); ++row) {
            pending.push_back(model.index(row, 0, at));
        }
    }
    return paths;
}

// Opens again the folders at `paths`, so a new snapshot of the same scan does not fold the tree up.
void expandPaths(QTreeView& tree, const std::unordered_set<std::string>& paths) {
    if (paths.empty()) {
        return;
    }
    QAbstractItemModel& model = *tree.model();
    std::vector<QModelIndex> pending{model.index(0, 0)};
    while (!pending.empty()) {
        const QModelIndex at = pending.back();
        pending.pop_back();
        if (!at.isValid() || !paths.contains(utf8Text(at.data(FolderTreeModel::pathRole).toString()))) {
            continue;
        }
        tree.expand(at);
        if (model.canFetchMore(at)) {
            model.fetchMore(at);
        }
        for (int row = 0; row < model.rowCount(at); ++row) {
            pending.push_back(model.index(row, 0, at));
        }
    }
}

} // namespace

ScanResultsView::ScanResultsView(ScanStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , deriver_(new ResultsDeriver(this))
    , largestModel_(new LargestFilesModel(this))
    , treeModel_(new FolderTreeModel(this))
    , spinner_(new QTimer(this)) {
    setObjectName(QStringLiteral("scanResults"));
    build();

    spinner_->setInterval(spinnerInterval);
    connect(spinner_, &QTimer::timeout, this, [this] {
        spinnerAngle_ = (spinnerAngle_ + 30) % 360;
        if (treeDelegate_ != nullptr) {
            treeDelegate_->setSpinnerAngle(spinnerAngle_);
            for (auto* tree : findChildren<QTreeView*>(QStringLiteral("folderTree"))) {
                tree->viewport()->update();
            }
        }
    });

    auto refilter = [this] { deriver_->setSource(store_.result(), store_.filter()); };
    connect(&store_, &ScanStore::resultChanged, this, [this, refilter] {
        refilter();
        showResultOrInvitation();
    });
    connect(&store_, &ScanStore::filterChanged, this, refilter);
    connect(&store_, &ScanStore::focusedNodeChanged, this, [this] {
        const auto& focused = store_.focusedNode();
        deriver_->setFocusedPath(focused ? std::optional<std::string>{focused->path} : std::nullopt);
    });
    connect(deriver_, &ResultsDeriver::derivationChanged, this, &ScanResultsView::showDerivation);
    connect(deriver_, &ResultsDeriver::filteringChanged, this,
            [this] { filterBar_->setBusy(deriver_->isFiltering()); });
    connect(&store_, &ScanStore::snapshotComparisonChanged, this, &ScanResultsView::showComparison);
    connect(&store_, &ScanStore::resultSourceChanged, this, &ScanResultsView::showSummary);
    for (auto changed : {&ScanStore::stateChanged, &ScanStore::loadingDirectoryPathsChanged,
                         &ScanStore::directoryLoadTaskChanged, &ScanStore::directoryLoadErrorChanged,
                         &ScanStore::prioritizedDirectoryPathsChanged}) {
        connect(&store_, changed, this, [this] {
            showLoadState();
            showSummary();
        });
    }

    const auto& focused = store_.focusedNode();
    deriver_->setFocusedPath(focused ? std::optional<std::string>{focused->path} : std::nullopt);
    deriver_->setSource(store_.result(), store_.filter());
    showResultOrInvitation();
    showComparison();
    showLoadState();
}

ScanResultsView::~ScanResultsView() = default;

bool ScanResultsView::isFiltering() const noexcept {
    return deriver_->isFiltering();
}

void ScanResultsView::build() {
    pages_ = new QStackedLayout(this);

    invitation_ = new EmptyStateView("internaldrive", QStringLiteral("Choose a folder or mounted volume"),
                                     QStringLiteral("Mounted volumes, including exFAT drives, are available "
                                                    "from the sidebar."));
    invitation_->setObjectName(QStringLiteral("resultsInvitation"));
    // Ctrl+O is bound once, on the File menu's "Choose Folder..." command.
    auto* choose = new WorkspaceButton(QStringLiteral("Choose Folder"), ButtonEmphasis::secondary,
                                       QStringLiteral("invitationChooseFolder"));
    connect(choose, &QPushButton::clicked, &store_, &ScanStore::chooseFolderAndScan);
    invitation_->actions()->addWidget(choose);
    auto* home = new WorkspaceButton(QStringLiteral("Scan Home"), ButtonEmphasis::secondary,
                                     QStringLiteral("invitationScanHome"));
    connect(home, &QPushButton::clicked, &store_, &ScanStore::scanHome);
    invitation_->actions()->addWidget(home);
    pages_->addWidget(invitation_);

    results_ = new QWidget;
    results_->setObjectName(QStringLiteral("resultsBrowser"));
    auto* stack = new QVBoxLayout(results_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    summary_ = new ResultsSummaryBar(chartMode_);
    connect(summary_, &ResultsSummaryBar::modeChosen, this, &ScanResultsView::setChartMode);
    stack->addWidget(summary_);
    comparisonHolder_ = new QVBoxLayout;
    comparisonHolder_->setSpacing(0);
    stack->addLayout(comparisonHolder_);
    stack->addWidget(new Hairline);
    filterBar_ = new SearchFilterBar(store_);
    stack->addWidget(filterBar_);
    stack->addWidget(new Hairline);
    breadcrumbs_ = new BreadcrumbBar;
    breadcrumbs_->setOnSelect([this](const TreeNode& node) { focus(node); });
    stack->addWidget(breadcrumbs_);

    // A failed load is shown beside the folder it was for, not dropped.
    loadError_ = new QWidget;
    loadError_->setObjectName(QStringLiteral("directoryLoadError"));
    auto* errorRow = new QHBoxLayout(loadError_);
    errorRow->setContentsMargins(12, 4, 12, 6);
    errorRow->setSpacing(6);
    auto* errorIcon = new QLabel;
    errorIcon->setPixmap(SymbolIcons::icon("exclamationmark.triangle").pixmap(14, 14));
    errorRow->addWidget(errorIcon);
    loadErrorText_ = new ElidedLabel;
    loadErrorText_->setObjectName(QStringLiteral("directoryLoadErrorText"));
    loadErrorText_->setTextColor(WorkspaceStyle::orange());
    errorRow->addWidget(loadErrorText_, 1);
    stack->addWidget(loadError_);

    stack->addWidget(new Hairline);
    contentHolder_ = new QVBoxLayout;
    contentHolder_->setContentsMargins(0, 0, 0, 0);
    stack->addLayout(contentHolder_, 1);
    pages_->addWidget(results_);
    showMode();
}

void ScanResultsView::showResultOrInvitation() {
    pages_->setCurrentWidget(store_.result() ? results_ : static_cast<QWidget*>(invitation_));
}

void ScanResultsView::showDerivation() {
    const auto& derivation = deriver_->current();
    const BrowserDerivation* shown = derivation ? &*derivation : nullptr;
    largestModel_->setDerivation(shown);
    const auto trees = findChildren<QTreeView*>(QStringLiteral("folderTree"));
    std::vector<std::unordered_set<std::string>> expanded;
    for (const QTreeView* tree : trees) {
        expanded.push_back(expandedPaths(*tree));
    }
    treeModel_->setDerivation(shown);
    for (qsizetype i = 0; i < trees.size(); ++i) {
        expandPaths(*trees[i], expanded[static_cast<std::size_t>(i)]);
    }
    if (shown != nullptr) {
        filterBar_->setMatches(shown->filtered->matchCount, shown->filtered->isFiltered);
        breadcrumbs_->setNodes(shown->crumbs);
    } else {
        filterBar_->setMatches(0, false);
        breadcrumbs_->setNodes({});
    }
    showChartRoot();
    showSummary();
    refreshRecommendations();
}

void ScanResultsView::showSummary() {
    const auto& derivation = deriver_->current();
    if (!derivation || !store_.result()) {
        summary_->setFigures({});
        return;
    }
    summary_->setFigures(SummaryFigures::figures(*store_.result(), *derivation->filtered,
                                                 {store_.resultSource(), store_.hasDirectoryLoadTask()}));
}

void ScanResultsView::showComparison() {
    removeLayoutItems(*comparisonHolder_);
    comparison_ = nullptr;
    if (const auto& comparison = store_.snapshotComparison()) {
        auto* rule = new Hairline;
        comparisonHolder_->addWidget(rule);
        rule->show();
        comparison_ = new SnapshotCompareView(*comparison);
        comparisonHolder_->addWidget(comparison_);
        comparison_->show();
    }
}

void ScanResultsView::showLoadState() {
    const auto& error = store_.directoryLoadError();
    const bool failed =
        error && !store_.hasDirectoryLoadTask() && store_.result() && !store_.result()->root.isComplete;
    LoadMarkState marks;
    marks.scanning = store_.state().phase() == ScanStore::State::Phase::scanning;
    marks.loadingPaths = store_.loadingDirectoryPaths();
    if (failed) {
        marks.loadError = error;
        marks.failedPaths = requestedFolders(store_);
        const auto& first = store_.prioritizedDirectoryPaths();
        const std::string folder = first.empty() ? store_.result()->targetPath : first.front();
        loadErrorText_->setText(qtName(folder) + QStringLiteral(": ") + qtName(*error));
    }
    loadError_->setVisible(failed);
    treeModel_->setLoadMarks(std::move(marks));
    if (store_.loadingDirectoryPaths().empty()) {
        spinner_->stop();
    } else if (!spinner_->isActive()) {
        spinner_->start();
    }
}

void ScanResultsView::setChartMode(ResultsMode mode) {
    if (mode == chartMode_) {
        return;
    }
    chartMode_ = mode;
    summary_->setMode(mode);
    showMode();
    refreshRecommendations();
}

void ScanResultsView::showMode() {
    if (content_ != nullptr) {
        contentHolder_->removeWidget(content_);
        content_->deleteLater();
        content_->hide();
        content_->setParent(nullptr);
    }
    treeDelegate_ = nullptr;
    chart_ = nullptr;
    cleanupView_ = nullptr;
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("modeContent.") + qtText(rawValue(chartMode_)));
    auto* fill = new QVBoxLayout(content_);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(modeContent(chartMode_));
    contentHolder_->addWidget(content_);
    content_->show(); // now, not when the layout gets round to it
}

void ScanResultsView::setIncludeDeveloperCleanup(bool include) {
    if (include == includeDeveloperCleanup_) {
        return;
    }
    includeDeveloperCleanup_ = include;
    refreshRecommendations();
}

void ScanResultsView::refreshRecommendations() {
    std::vector<CleanupRecommendation> next;
    if (chartMode_ == ResultsMode::cleanup) {
        next = deriver_->recommendations(store_.cleanupEngine(), includeDeveloperCleanup_
                                                                     ? DeveloperRules::included
                                                                     : DeveloperRules::excluded);
    }
    if (next != recommendations_) {
        recommendations_ = std::move(next);
        if (cleanupView_ != nullptr) {
            cleanupView_->setRecommendations(recommendations_);
        }
        Q_EMIT recommendationsChanged();
    }
}

void ScanResultsView::focus(const TreeNode& node) {
    store_.setFocusedNode(node);
    store_.loadDirectoryIfNeeded(node);
}

QWidget* ScanResultsView::chartSplit(QWidget* chart, QWidget* inspector) {
    return new AdaptiveChartSplit(chart, inspector);
}

QWidget* ScanResultsView::modeContent(ResultsMode mode) {
    switch (mode) {
    case ResultsMode::treemap:
        return chartSplit(createTreemapChart(), largestFilesList());
    case ResultsMode::sunburst:
        return chartSplit(createSunburstChart(), largestFilesList());
    case ResultsMode::largest: {
        auto* split = new QSplitter(Qt::Horizontal);
        split->setChildrenCollapsible(false);
        QListView* list = largestFilesList();
        list->setMinimumWidth(largestListMinimumWidth);
        split->addWidget(list);
        QTreeView* tree = folderTree();
        tree->setMinimumWidth(folderTreeMinimumWidth);
        split->addWidget(tree);
        split->setStretchFactor(1, 1);
        split->setSizes({largestListIdealWidth, largestListIdealWidth});
        return split;
    }
    case ResultsMode::tree:
        return folderTree();
    case ResultsMode::cleanup:
        return createCleanupView();
    }
    return createCleanupView();
}

QWidget* ScanResultsView::createTreemapChart() {
    return chartOverLegend(new TreemapChartView);
}

QWidget* ScanResultsView::createSunburstChart() {
    return chartOverLegend(new SunburstChartView);
}

QWidget* ScanResultsView::chartOverLegend(ChartCanvas* chart) {
    chart_ = chart;
    chart->setOnSelect([this](const TreeNode& node) { focus(node); });
    showChartRoot();
    const auto categories = allCases<FileCategory>();
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(chart, 1);
    stack->addWidget(new CategoryLegendView({categories.begin(), categories.end()}));
    return column;
}

void ScanResultsView::showChartRoot() {
    const auto& derivation = deriver_->current();
    if (chart_ != nullptr && derivation) {
        chart_->setRoot(*derivation->focus);
    }
}

QWidget* ScanResultsView::createCleanupView() {
    cleanupView_ = new CleanupView(store_);
    cleanupView_->setIncludesDeveloperCleanup(includeDeveloperCleanup_);
    cleanupView_->setRecommendations(recommendations_);
    connect(cleanupView_, &CleanupView::includeDeveloperCleanupChanged, this,
            &ScanResultsView::setIncludeDeveloperCleanup);
    return cleanupView_;
}

QListView* ScanResultsView::largestFilesList() {
    auto* list = new QListView;
    list->setObjectName(QStringLiteral("largestFiles"));
    list->setAccessibleName(QStringLiteral("Largest files"));
    list->setModel(largestModel_);
    list->setItemDelegate(new LargestFileDelegate(list));
    list->setUniformItemSizes(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QListView::customContextMenuRequested, this,
            [this, list](const QPoint& at) { showFileMenu(*list, at); });
    return list;
}

void ScanResultsView::showFileMenu(QListView& list, const QPoint& at) {
    // The file under the pointer when the menu opened, whatever the list shows by the time an
    // entry is chosen.
    const FileEntry* file = largestModel_->entry(list.indexAt(at).row());
    if (file == nullptr) {
        return;
    }
    const std::string path = file->path;
    QMenu menu;
    menu.setObjectName(QStringLiteral("largestFileMenu"));
    menu.addAction(qtText(LinuxWording::onLinux("Quick Look")), [path] { PlatformActions::preview(path); });
    menu.addAction(qtText(LinuxWording::onLinux("Reveal in Finder")),
                   [path] { PlatformActions::showInFileManager(path); });
    menu.addAction(QStringLiteral("Open"), [path] { PlatformActions::openFile(path); });
    menu.exec(list.viewport()->mapToGlobal(at));
}

QTreeView* ScanResultsView::folderTree() {
    auto* tree = new QTreeView;
    tree->setObjectName(QStringLiteral("folderTree"));
    tree->setAccessibleName(QStringLiteral("Folder tree"));
    tree->setHeaderHidden(true);
    tree->setUniformRowHeights(true);
    tree->setFrameShape(QFrame::NoFrame);
    tree->setModel(treeModel_);
    treeDelegate_ = new FolderTreeDelegate(tree);
    treeDelegate_->setSpinnerAngle(spinnerAngle_);
    tree->setItemDelegate(treeDelegate_);
    connect(tree, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        const TreeNode* node = treeModel_->node(index);
        if (node != nullptr && node->kind == NodeKind::dir) {
            // A copy: focusing rebuilds the model the node lives in.
            const TreeNode chosen = *node;
            focus(chosen);
        }
    });
    return tree;
}

} // namespace sorvane
