#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <sorvane/services/SecurityScopedAccessManager.h>
#include <sorvane/store/RealHomeDirectory.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/LayoutRemoval.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceCard.h>
#include <sorvane/views/kit/WorkspaceHeader.h>
#include <sorvane/views/kit/WorkspaceStyle.h>
#include <sorvane/views/overview/DashboardView.h>

namespace sorvane {

DashboardView::DashboardView(ScanStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(makeHeader());

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("overview.scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("overview.content"));
    rows_ = new QVBoxLayout(content);
    rows_->setContentsMargins(32, 32, 32, 32);
    rows_->setSpacing(24);
    scroll->setWidget(content);
    root->addWidget(scroll, 1);

    for (const auto changed : {&ScanStore::stateChanged, &ScanStore::mountedVolumesChanged,
                               &ScanStore::recentScansChanged, &ScanStore::quickCategoriesChanged,
                               &ScanStore::smartScanResultChanged, &ScanStore::smartScanProgressChanged,
                               &ScanStore::isLoadingDashboardChanged, &ScanStore::freeSpaceHistoryChanged}) {
        connect(&store_, changed, this, &DashboardView::scheduleRebuild);
    }
    rebuild();
}

std::string DashboardView::homeVolumePath() const {
    return DashboardModel::homeVolumePath(store_.mountedVolumes(), realHomeDirectoryURL());
}

std::optional<MountedVolume> DashboardView::volume() const {
    return DashboardModel::volume(store_.mountedVolumes(), selectedVolumePath_, homeVolumePath());
}

std::optional<RecentScan> DashboardView::homeScan() const {
    return DashboardModel::homeScan(store_.recentScans(), realHomeDirectoryURL());
}

std::uint64_t DashboardView::reclaimable() const {
    return DashboardModel::reclaimable(store_.smartScanResult(), store_.quickCategories());
}

void DashboardView::openSearch() {
    if (const auto scan = homeScan()) {
        store_.loadRecentAndOpenAnalyzer(*scan);
        // Loading resets the filter: the query goes in afterwards.
        ScanFilter filter = store_.filter();
        filter.query = utf8Text(search_->text());
        store_.setFilter(std::move(filter));
    } else {
        store_.chooseFolderAndScan();
    }
}

QWidget* DashboardView::makeHeader() {
    auto* header = new WorkspaceHeader(QStringLiteral("Overview"), QString{});
    scanHome_ = new WorkspaceButton(QStringLiteral("Scan Home Folder"), ButtonEmphasis::primary,
                                    QStringLiteral("overview.scanHome"));
    scanHome_->setIcon(SymbolIcons::icon("house"));
    chooseFolder_ = new WorkspaceButton(QStringLiteral("Choose Folder…"), ButtonEmphasis::secondary,
                                        QStringLiteral("overview.chooseFolder"));
    chooseFolder_->setIcon(SymbolIcons::icon("folder"));
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("overview.search"));
    search_->setAccessibleName(QStringLiteral("Search files"));
    search_->setPlaceholderText(QStringLiteral("Search files"));
    search_->setFixedWidth(205);
    search_->setFont(workspaceFont(TextStyle::body));
    search_->setStyleSheet(QStringLiteral("QLineEdit { background: rgba(255, 255, 255, 14); border: none; "
                                          "border-radius: 7px; padding: 7px; }"));
    refresh_ = new WorkspaceButton(QString{}, ButtonEmphasis::secondary, QStringLiteral("overview.refresh"));
    refresh_->setIcon(SymbolIcons::icon("arrow.clockwise"));
    refresh_->setAccessibleName(QStringLiteral("Refresh"));
    refresh_->setToolTip(QStringLiteral("Refresh"));

    connect(scanHome_, &QPushButton::clicked, &store_, &ScanStore::scanHome);
    connect(chooseFolder_, &QPushButton::clicked, &store_, &ScanStore::chooseFolderAndScan);
    connect(search_, &QLineEdit::returnPressed, this, &DashboardView::openSearch);
    connect(refresh_, &QPushButton::clicked, &store_, &ScanStore::refreshDashboard);
    for (QWidget* action : {static_cast<QWidget*>(scanHome_), static_cast<QWidget*>(chooseFolder_),
                            static_cast<QWidget*>(search_), static_cast<QWidget*>(refresh_)}) {
        header->actions()->addWidget(action);
    }
    return header;
}

void DashboardView::scheduleRebuild() {
    if (rebuildScheduled_) {
        return;
    }
    rebuildScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        rebuildScheduled_ = false;
        rebuild();
    });
}

void DashboardView::updateHeader() {
    const bool scanning = store_.state().phase() == ScanStore::State::Phase::scanning;
    scanHome_->setEnabled(!scanning);
    chooseFolder_->setEnabled(!scanning);
    refresh_->setEnabled(!store_.isLoadingDashboard());
}

void DashboardView::rebuild() {
    updateHeader();
    // A modal panel opened from one of the rows' buttons may still be running that button's click.
    removeLayoutItems(*rows_);
    if (SecurityScopedAccessManager::isSandboxed() && !store_.hasHomeFolderAccess()) {
        rows_->addWidget(homeAccessCard());
    }
    if (store_.mountedVolumes().size() >= 2) {
        rows_->addWidget(diskPicker(), 0, Qt::AlignLeft);
    }
    if (const auto shown = volume()) {
        rows_->addWidget(storageSummary(*shown));
    }
    rows_->addWidget(cleanupCards());
    auto* bottom = new QWidget;
    bottom->setObjectName(QStringLiteral("overview.bottomRow"));
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(historyCard(), 1, Qt::AlignTop);
    row->addWidget(lastScanCard(), 0, Qt::AlignTop);
    rows_->addWidget(bottom);
    rows_->addStretch(1);
}

QWidget* DashboardView::homeAccessCard() {
    auto* card = new WorkspaceCard(20);
    card->setObjectName(QStringLiteral("overview.homeAccessCard"));
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(
        SymbolIcons::icon("folder.badge.questionmark").pixmap(QSize{16, 16}, devicePixelRatioF()));
    auto* text = new QLabel(QStringLiteral("Choose your Home folder to inspect storage"));
    text->setTextFormat(Qt::PlainText);
    text->setFont(workspaceFont(TextStyle::body));
    auto* choose = new WorkspaceButton(QStringLiteral("Choose Home Folder"), ButtonEmphasis::primary,
                                       QStringLiteral("overview.chooseHomeFolder"));
    connect(choose, &QPushButton::clicked, &store_, &ScanStore::grantHomeFolderAccess);
    row->addWidget(icon);
    row->addWidget(text);
    row->addStretch(1);
    row->addWidget(choose);
    static_cast<QVBoxLayout*>(card->layout())->addLayout(row);
    return card;
}

QWidget* DashboardView::diskPicker() {
    auto* picker = new QWidget;
    picker->setObjectName(QStringLiteral("overview.diskPickerRow"));
    picker->setFixedWidth(230);
    auto* row = new QHBoxLayout(picker);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Disk"));
    label->setFont(workspaceFont(TextStyle::body));
    auto* choice = new QComboBox;
    choice->setObjectName(QStringLiteral("overview.diskPicker"));
    choice->setAccessibleName(QStringLiteral("Disk"));
    label->setBuddy(choice);
    int current = -1;
    for (const auto& mounted : store_.mountedVolumes()) {
        if (selectedVolumePath_ == mounted.path) {
            current = choice->count();
        }
        // Volume names come from the disk: a combo box shows them as plain text.
        choice->addItem(qtName(mounted.name), qtText(mounted.path));
    }
    // Without a choice, the picker selects none of its items; it still names the volume the card
    // shows, so that it never reads blank beside a card of a disk.
    choice->setCurrentIndex(current);
    if (const auto shown = volume()) {
        choice->setPlaceholderText(qtName(shown->name));
    }
    connect(choice, &QComboBox::activated, this, [this, choice](int index) {
        selectedVolumePath_ = utf8Text(choice->itemData(index).toString());
        scheduleRebuild();
    });
    row->addWidget(label);
    row->addWidget(choice, 1);
    return picker;
}

} // namespace sorvane
