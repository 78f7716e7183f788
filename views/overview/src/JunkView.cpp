#include <sorvane/views/kit/PlainTextLabel.h>

#include <QButtonGroup>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <sorvane/core/CleanupCandidate.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/store/StandardFolderURLs.h>
#include <sorvane/views/kit/EmptyStateView.h>
#include <sorvane/views/kit/PlatformActions.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceCard.h>
#include <sorvane/views/kit/WorkspaceHeader.h>
#include <sorvane/views/kit/WorkspaceStyle.h>
#include <sorvane/views/overview/CacheInspector.h>
#include <sorvane/views/overview/CacheListDelegate.h>
#include <sorvane/views/overview/CacheListModel.h>
#include <sorvane/views/overview/CacheMapView.h>
#include <sorvane/views/overview/JunkSummaryCard.h>
#include <sorvane/views/overview/JunkView.h>

namespace sorvane {
namespace {

std::string groupedNumber(std::uint64_t value) {
    return utf8Text(QLocale{}.toString(static_cast<qulonglong>(value)));
}

std::string scanTimeLabel(std::uint64_t scannedAtMs) {
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(scannedAtMs));
    const QLocale locale;
    return utf8Text(locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                    locale.toString(when.time(), QLocale::ShortFormat));
}

QAbstractButton* segment(const QString& text, const char* objectName) {
    auto* button = new QToolButton;
    button->setText(text);
    button->setAccessibleName(text);
    button->setObjectName(QLatin1String(objectName));
    button->setCheckable(true);
    button->setFixedWidth(50);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

JunkView::JunkView(ScanStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , cachePath_(cachesFolderURL()) {
    setObjectName(QStringLiteral("screen.junk"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    header_ = new WorkspaceHeader(QStringLiteral("Junk"), {});
    filter_ = new QLineEdit;
    filter_->setObjectName(QStringLiteral("junkFilter"));
    filter_->setAccessibleName(QStringLiteral("Filter by name or path"));
    filter_->setPlaceholderText(QStringLiteral("Filter by name or path"));
    filter_->setFixedWidth(205);
    filter_->setFrame(false);
    filter_->setStyleSheet(QStringLiteral("QLineEdit { background: rgba(255, 255, 255, 14); border: none; "
                                          "border-radius: 7px; padding: 7px; }"));
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        query_ = utf8Text(text);
        refresh();
    });
    header_->actions()->addWidget(filter_);
    rescan_ = new WorkspaceButton(QStringLiteral("Rescan"), ButtonEmphasis::secondary,
                                  QStringLiteral("rescanCaches"));
    rescan_->setIcon(SymbolIcons::icon("arrow.clockwise"));
    connect(rescan_, &QPushButton::clicked, this, [this] { store_.startScan(cachePath_, AppSection::junk); });
    header_->actions()->addWidget(rescan_);
    column_->addWidget(header_);

    for (auto changed : {&ScanStore::resultChanged, &ScanStore::stateChanged, &ScanStore::selectedPathChanged,
                         &ScanStore::recentScansChanged, &ScanStore::snapshotComparisonChanged}) {
        connect(&store_, changed, this, &JunkView::refresh);
    }
    // Progress comes ten times a second: it changes one line, not the panels.
    connect(&store_, &ScanStore::progressChanged, this, &JunkView::updateProgress);
    refresh();
}

bool JunkView::scanningCaches() const {
    return JunkModel::isScanningCaches(store_.state().phase() == ScanStore::State::Phase::scanning,
                                       store_.selectedPath(), cachePath_);
}

std::optional<TreeNode> JunkView::inspected() const {
    return JunkModel::selected(JunkModel::nodes(JunkModel::cachesResult(store_.result(), cachePath_), query_),
                               selectedPath_);
}

void JunkView::refresh() {
    const ScanResult* result = JunkModel::cachesResult(store_.result(), cachePath_);
    const JunkModel::Content content = JunkModel::content(result, scanningCaches());
    updateHeader(result);
    if (shown_ != content) {
        retired_.retire(content_);
        summary_ = nullptr;
        map_ = nullptr;
        list_ = nullptr;
        listModel_ = nullptr;
        inspector_ = nullptr;
        mapButton_ = nullptr;
        listButton_ = nullptr;
        progressLine_ = nullptr;
        empty_ = nullptr;
        switch (content) {
        case JunkModel::Content::result:
            content_ = makeResult();
            break;
        case JunkModel::Content::scanning:
            content_ = makeScanning();
            break;
        case JunkModel::Content::empty:
            content_ = makeEmpty();
            break;
        }
        column_->addWidget(content_, 1);
        content_->show();
        shown_ = content;
    }
    if (result != nullptr) {
        showResult(*result);
    }
    if (empty_ != nullptr) {
        empty_->setDescription(qtName(JunkModel::emptyDescription(otherScanFolder())));
    }
    updateProgress();
}

std::optional<std::string> JunkView::otherScanFolder() const {
    const auto& running = store_.selectedPath();
    if (store_.state().phase() != ScanStore::State::Phase::scanning || !running || scanningCaches()) {
        return std::nullopt;
    }
    return WorkspaceStyle::shortPath(*running);
}

void JunkView::updateProgress() {
    if (progressLine_ != nullptr) {
        const auto& progress = store_.progress();
        progressLine_->setVisible(progress.has_value());
        if (progress) {
            progressLine_->setText(qtText(JunkModel::progressLine(*progress, groupedNumber)));
        }
    }
}

void JunkView::updateHeader(const ScanResult* result) {
    header_->setSubtitle(
        qtName(JunkModel::subtitle(WorkspaceStyle::shortPath(cachePath_), result, groupedNumber)));
    rescan_->setEnabled(store_.state().phase() != ScanStore::State::Phase::scanning);
}

void JunkView::showResult(const ScanResult& result) {
    const bool scanning = store_.state().phase() == ScanStore::State::Phase::scanning;
    const std::vector<TreeNode> nodes = JunkModel::nodes(&result, query_);
    const std::optional<TreeNode> selected = JunkModel::selected(nodes, selectedPath_);
    const std::optional<std::string> selectedFolderPath =
        selected ? std::optional<std::string>{selected->path} : std::nullopt;
    const std::vector<RecentScan> history = JunkModel::history(store_.recentScans(), cachePath_);

    summary_->showFigures(result.totalSize, JunkModel::growth(store_.snapshotComparison()),
                          JunkModel::historyBars(history, scanTimeLabel), history.size(),
                          !scanning && !nodes.empty());
    map_->setFolders(result.root, nodes, selectedFolderPath);
    listModel_->setFolders(nodes, selectedFolderPath);
    if (selected) {
        inspector_->showFolder(selected, JunkModel::shareOfCaches(selected->size, &result),
                               JunkModel::folderGrowth(store_.snapshotComparison(), selected->path),
                               !selected->isGathered() && !scanning);
    } else {
        inspector_->showFolder(std::nullopt, 0, {}, false);
    }
}

QWidget* JunkView::makeResult() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("junkResult"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(16);
    summary_ = new JunkSummaryCard;
    connect(summary_, &JunkSummaryCard::cleanRequested, this, [this] {
        queue(JunkModel::cleanable(
            JunkModel::nodes(JunkModel::cachesResult(store_.result(), cachePath_), query_)));
    });
    column->addWidget(summary_);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(makeMapPanel(), 1);
    inspector_ = new CacheInspector;
    inspector_->setFixedWidth(340);
    connect(inspector_, &CacheInspector::revealRequested, this,
            [](const QString& path) { PlatformActions::showInFileManager(utf8Text(path)); });
    connect(inspector_, &CacheInspector::queueRequested, this, [this] {
        if (const auto folder = inspected()) {
            queue({*folder});
        }
    });
    row->addWidget(inspector_);
    column->addLayout(row, 1);
    return panel;
}

QWidget* JunkView::makeMapPanel() {
    auto* card = new WorkspaceCard(16);
    card->setObjectName(QStringLiteral("cacheMapPanel"));
    auto* column = static_cast<QVBoxLayout*>(card->layout());
    column->setSpacing(14);

    auto* headerRow = new QHBoxLayout;
    auto* modes = new QButtonGroup(card);
    modes->setExclusive(true);
    mapButton_ = segment(QStringLiteral("Map"), "mapMode");
    listButton_ = segment(QStringLiteral("List"), "listMode");
    modes->addButton(mapButton_);
    modes->addButton(listButton_);
    auto* picker = new QHBoxLayout;
    picker->setSpacing(0);
    picker->addWidget(mapButton_);
    picker->addWidget(listButton_);
    headerRow->addLayout(picker);
    headerRow->addSpacing(8);
    headerRow->addWidget(plainTextLabel(QStringLiteral("Grouped by app \u00B7 click a block to inspect"),
                                        workspaceFont(11), "mapHint", WorkspaceStyle::muted()));
    headerRow->addStretch();
    column->addLayout(headerRow);

    map_ = new CacheMapView;
    connect(map_, &CacheMapView::folderClicked, this, [this](const TreeNode& folder) {
        // A gathered node stands for several small files, not a folder to inspect.
        if (!folder.isGathered()) {
            pick(folder);
        }
    });
    column->addWidget(map_, 1);

    listModel_ = new CacheListModel(card);
    list_ = new QListView;
    list_->setObjectName(QStringLiteral("cacheList"));
    list_->setAccessibleName(QStringLiteral("Cache folders"));
    list_->setModel(listModel_);
    list_->setItemDelegate(new CacheListDelegate(list_));
    list_->setUniformItemSizes(true);
    list_->setMouseTracking(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->viewport()->setAutoFillBackground(false);
    const auto pickRow = [this](const QModelIndex& index) {
        if (index.isValid()) {
            pick(listModel_->folder(index.row()));
        }
    };
    connect(list_, &QListView::clicked, this, pickRow);
    connect(list_, &QListView::activated, this, pickRow);
    column->addWidget(list_, 1);

    // Toggled, not clicked: a screen reader's toggle action checks a segment without a click.
    connect(mapButton_, &QAbstractButton::toggled, this, [this](bool checked) {
        if (checked) {
            setMapMode(true);
        }
    });
    connect(listButton_, &QAbstractButton::toggled, this, [this](bool checked) {
        if (checked) {
            setMapMode(false);
        }
    });
    setMapMode(mapMode_);
    return card;
}

void JunkView::setMapMode(bool map) {
    mapMode_ = map;
    mapButton_->setChecked(map);
    listButton_->setChecked(!map);
    map_->setVisible(map);
    list_->setVisible(!map);
}

void JunkView::pick(const TreeNode& folder) {
    selectedPath_ = folder.path;
    refresh();
}

QWidget* JunkView::makeScanning() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("junkScanning"));
    auto* column = new QVBoxLayout(panel);
    column->setSpacing(16);
    column->addStretch();
    auto* indicator = new QProgressBar;
    indicator->setObjectName(QStringLiteral("junkScanIndicator"));
    indicator->setAccessibleName(QStringLiteral("Scanning app caches"));
    indicator->setRange(0, 0);
    indicator->setTextVisible(false);
    indicator->setFixedWidth(240);
    column->addWidget(indicator, 0, Qt::AlignHCenter);
    column->addWidget(plainTextLabel(QStringLiteral("Scanning app caches\u2026"),
                                     workspaceFont(TextStyle::headline), "junkScanTitle"),
                      0, Qt::AlignHCenter);
    progressLine_ =
        plainTextLabel({}, workspaceFont(TextStyle::body), "junkScanProgress", WorkspaceStyle::muted());
    column->addWidget(progressLine_, 0, Qt::AlignHCenter);
    auto* cancel = new WorkspaceButton(QStringLiteral("Cancel"), ButtonEmphasis::secondary,
                                       QStringLiteral("cancelScan"));
    connect(cancel, &QPushButton::clicked, &store_, &ScanStore::cancelScan);
    column->addWidget(cancel, 0, Qt::AlignHCenter);
    column->addStretch();
    return panel;
}

QWidget* JunkView::makeEmpty() {
    empty_ = new EmptyStateView("sparkles", QStringLiteral("No cache scan loaded"),
                                qtName(JunkModel::emptyDescription(otherScanFolder())));
    empty_->setObjectName(QStringLiteral("junkEmpty"));
    return empty_;
}

void JunkView::queue(const std::vector<TreeNode>& folders) {
    for (const TreeNode& folder : folders) {
        if (!folder.isGathered()) {
            store_.queueCleanupCandidate(CleanupCandidate::of(folder));
        }
    }
    showingCleanup_ = true;
    Q_EMIT reviewRequested();
}

void JunkView::reviewDismissed() {
    showingCleanup_ = false;
}

} // namespace sorvane
