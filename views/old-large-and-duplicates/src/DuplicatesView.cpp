#include "DuplicateWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <sorvane/services/platform/UserDirs.h>
#include <sorvane/store/RealHomeDirectory.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/TrashConfirmation.h>
#include <sorvane/views/kit/MoveToTrashBar.h>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/EmptyStateView.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceCard.h>
#include <sorvane/views/kit/WorkspaceHeader.h>
#include <sorvane/views/kit/WorkspaceStyle.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateFinderModel.h>
#include <sorvane/views/old-large-and-duplicates/DuplicatePresetGrid.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateSetDelegate.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateSetDetail.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateSetListModel.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateSummaryCard.h>
#include <sorvane/views/old-large-and-duplicates/DuplicatesView.h>

namespace sorvane {
namespace {

using DuplicateFinderModel::Content;

// The set list's card: the heading row over the rows.
class ListCard final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter{this};
        WorkspaceCard::paintCard(painter, rect());
    }
};

QLabel* plainLabel(const QFont& font, const QColor& color) {
    return DuplicateWidgets::plainLabel({}, font, color);
}

} // namespace

DuplicatesView::DuplicatesView(ScanStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store) {
    setObjectName(QStringLiteral("screen.duplicates"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    header_ = new WorkspaceHeader(QStringLiteral("Duplicates"), {});
    cancelButton_ = new WorkspaceButton(QStringLiteral("Cancel"), ButtonEmphasis::secondary,
                                        QStringLiteral("cancelDuplicateScan"));
    connect(cancelButton_, &QPushButton::clicked, &store_, &ScanStore::cancelDuplicateScan);
    chooseButton_ = new WorkspaceButton(QStringLiteral("Choose folder\u2026"), ButtonEmphasis::secondary,
                                        QStringLiteral("chooseDuplicateFolder"));
    chooseButton_->setIcon(SymbolIcons::icon("folder"));
    connect(chooseButton_, &QPushButton::clicked, &store_, &ScanStore::chooseDuplicateFolder);
    header_->actions()->addWidget(cancelButton_);
    header_->actions()->addWidget(chooseButton_);
    column->addWidget(header_);

    auto* pagesHolder = new QWidget;
    pages_ = new QStackedLayout(pagesHolder);
    searching_ = makeSearching();
    sets_ = makeSets();
    noDuplicates_ = new EmptyStateView("checkmark.circle", QStringLiteral("No duplicates found"),
                                       qtText(DuplicateFinderModel::noDuplicatesDescription(std::nullopt)));
    noDuplicates_->setObjectName(QStringLiteral("noDuplicates"));
    start_ = makeStart();
    for (QWidget* page : {searching_, sets_, static_cast<QWidget*>(noDuplicates_), start_}) {
        pages_->addWidget(page);
    }
    column->addWidget(pagesHolder, 1);

    bar_ = new MoveToTrashBar(QStringLiteral("duplicateCleanupBar"), store_, TrashMoveOrigin::duplicates);
    connect(bar_, &MoveToTrashBar::moveRequested, this, &DuplicatesView::confirmMove);
    column->addWidget(bar_);

    for (auto changed : {&ScanStore::duplicateProgressChanged, &ScanStore::duplicateResultChanged,
                         &ScanStore::duplicateErrorChanged}) {
        connect(&store_, changed, this, &DuplicatesView::refreshContent);
    }
    connect(&store_, &ScanStore::selectedDuplicatePathsChanged, this, [this] {
        setModel_->selectionChanged();
        scheduleBarRefresh();
    });
    connect(&store_, &ScanStore::deletionQueueMessageChanged, this, [this] {
        ownReport_ = store_.deletionQueueMessage(TrashMoveOrigin::duplicates);
        noDuplicates_->setDescription(qtName(DuplicateFinderModel::noDuplicatesDescription(ownReport_)));
        scheduleBarRefresh();
    });
    refreshContent();
}

QWidget* DuplicatesView::makeSearching() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("duplicateSearching"));
    auto* outer = new QVBoxLayout(page);
    outer->addStretch(1);
    auto* stack = new QVBoxLayout;
    stack->setSpacing(16);
    auto* activity = new QProgressBar;
    activity->setObjectName(QStringLiteral("searchActivity"));
    activity->setRange(0, 0);
    activity->setTextVisible(false);
    activity->setFixedWidth(160);
    stack->addWidget(activity, 0, Qt::AlignHCenter);
    phaseTitle_ = plainLabel(workspaceFont(TextStyle::headline), palette().color(QPalette::WindowText));
    phaseTitle_->setObjectName(QStringLiteral("searchPhase"));
    stack->addWidget(phaseTitle_, 0, Qt::AlignHCenter);
    hashProgress_ = new QProgressBar;
    hashProgress_->setObjectName(QStringLiteral("hashProgress"));
    hashProgress_->setTextVisible(false);
    hashProgress_->setFixedWidth(380);
    stack->addWidget(hashProgress_, 0, Qt::AlignHCenter);
    progressCount_ = plainLabel(workspaceFont(TextStyle::body), WorkspaceStyle::muted());
    progressCount_->setObjectName(QStringLiteral("searchCount"));
    stack->addWidget(progressCount_, 0, Qt::AlignHCenter);
    currentPath_ = new ElidedLabel;
    currentPath_->setObjectName(QStringLiteral("searchPath"));
    currentPath_->setFont(workspaceFont(TextStyle::caption));
    currentPath_->setTextColor(WorkspaceStyle::muted());
    currentPath_->setAlignment(Qt::AlignCenter);
    currentPath_->setMaximumWidth(620);
    stack->addWidget(currentPath_, 0, Qt::AlignHCenter);
    outer->addLayout(stack);
    outer->addStretch(1);
    return page;
}

QWidget* DuplicatesView::makeSets() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("duplicateSets"));
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(28, 28, 28, 28);
    stack->setSpacing(16);
    summary_ = new DuplicateSummaryCard(store_);
    stack->addWidget(summary_);

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto* listCard = new ListCard;
    listCard->setFixedWidth(340);
    auto* listColumn = new QVBoxLayout(listCard);
    listColumn->setContentsMargins(8, 8, 8, 8);
    listColumn->setSpacing(8);
    auto* headings = new QHBoxLayout;
    headings->setContentsMargins(10, 8, 10, 0);
    auto* largest = plainLabel(workspaceFont(12), WorkspaceStyle::muted());
    largest->setText(QStringLiteral("Largest first"));
    headings->addWidget(largest);
    headings->addStretch(1);
    auto* frees = plainLabel(workspaceFont(12), WorkspaceStyle::muted());
    frees->setText(QStringLiteral("Frees"));
    headings->addWidget(frees);
    listColumn->addLayout(headings);

    setModel_ = new DuplicateSetListModel(store_, this);
    setList_ = new QListView;
    setList_->setObjectName(QStringLiteral("duplicateSetList"));
    setList_->setAccessibleName(QStringLiteral("Duplicate sets"));
    setList_->setItemDelegate(new DuplicateSetDelegate(setList_));
    setList_->setUniformItemSizes(true);
    setList_->setSpacing(0);
    setList_->setFrameShape(QFrame::NoFrame);
    setList_->setSelectionMode(QAbstractItemView::NoSelection);
    setList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setList_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setList_->viewport()->setAutoFillBackground(false);
    setList_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Last: several of the settings above lay out every row of a model already set.
    setList_->setModel(setModel_);
    connect(setList_, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (const DuplicateGroup* group = setModel_->group(index.row())) {
            chooseGroup(group->id);
        }
    });
    listColumn->addWidget(setList_, 1);
    row->addWidget(listCard);

    detail_ = new DuplicateSetDetail(store_);
    row->addWidget(detail_, 1);
    stack->addLayout(row, 1);
    return page;
}

QWidget* DuplicatesView::makeStart() {
    auto* area = new QScrollArea;
    area->setObjectName(QStringLiteral("duplicateStart"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(32, 32, 32, 32);
    stack->setSpacing(20);
    startTitle_ = plainLabel(workspaceFont(28, QFont::Bold), palette().color(QPalette::WindowText));
    startTitle_->setObjectName(QStringLiteral("startTitle"));
    stack->addWidget(startTitle_);
    // An error text may quote a path.
    startMessage_ = plainLabel(workspaceFont(TextStyle::body), WorkspaceStyle::muted());
    startMessage_->setObjectName(QStringLiteral("startMessage"));
    startMessage_->setWordWrap(true);
    stack->addWidget(startMessage_);
    const std::string home = realHomeDirectoryURL();
    auto* tiles =
        new DuplicatePresetGrid(DuplicateFinderModel::presets(home, platform::UserDirs::configFolder(home)));
    connect(tiles, &DuplicatePresetGrid::presetChosen, this,
            [this](const std::string& path) { store_.startDuplicatePreset(path); });
    stack->addWidget(tiles);
    stack->addStretch(1);
    area->setWidget(content);
    return area;
}

void DuplicatesView::refreshContent() {
    refreshHeader();
    const auto& result = store_.duplicateResult();
    const Content shown = DuplicateFinderModel::content(store_.duplicateProgress(), result);
    switch (shown) {
    case Content::searching:
        // A new search: the last move's report belongs to the result before it.
        ownReport_.reset();
        refreshProgress();
        pages_->setCurrentWidget(searching_);
        break;
    case Content::sets:
        refreshSets();
        pages_->setCurrentWidget(sets_);
        break;
    case Content::noDuplicates:
        noDuplicates_->setDescription(qtName(DuplicateFinderModel::noDuplicatesDescription(ownReport_)));
        pages_->setCurrentWidget(noDuplicates_);
        break;
    case Content::noResult:
        refreshStart();
        pages_->setCurrentWidget(start_);
        break;
    }
    if (shown != Content::sets) {
        // The list lets go of the sets it drew from.
        setModel_->resultChanged();
        detail_->showGroup(nullptr);
    }
    bar_->setVisible(shown == Content::sets);
    scheduleBarRefresh();
}

void DuplicatesView::scheduleBarRefresh() {
    if (barRefreshPending_) {
        return;
    }
    barRefreshPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            barRefreshPending_ = false;
            refreshBar();
        },
        Qt::QueuedConnection);
}

void DuplicatesView::refreshHeader() {
    const auto& result = store_.duplicateResult();
    const bool running = store_.duplicateProgress().has_value();
    const std::string home = realHomeDirectoryURL();
    // Two calls, not one over a conditional: that would copy the whole result.
    header_->setSubtitle(qtName(running ? DuplicateFinderModel::subtitle(std::nullopt, home)
                                        : DuplicateFinderModel::subtitle(result, home)));
    cancelButton_->setVisible(running);
    chooseButton_->setEnabled(!running);
}

void DuplicatesView::refreshProgress() {
    const auto& progress = *store_.duplicateProgress();
    phaseTitle_->setText(qtText(DuplicateFinderModel::phaseTitle(progress.phase)));
    const bool hashing = DuplicateFinderModel::showsHashProgress(progress);
    hashProgress_->setVisible(hashing);
    if (hashing) {
        // The bar's range is an int; the counts are scaled into it so that large counts stay exact enough.
        constexpr int steps = 10'000;
        hashProgress_->setRange(0, steps);
        hashProgress_->setValue(static_cast<int>(static_cast<double>(progress.hashed) /
                                                 static_cast<double>(progress.toHash) * steps));
    }
    progressCount_->setText(qtText(DuplicateFinderModel::progressCountText(progress)));
    currentPath_->setText(qtName(WorkspaceStyle::shortPath(progress.currentPath)));
}

void DuplicatesView::refreshStart() {
    const auto& error = store_.duplicateError();
    startTitle_->setText(qtText(DuplicateFinderModel::startTitle(error)));
    startMessage_->setText(qtName(DuplicateFinderModel::startMessage(error)));
}

void DuplicatesView::refreshSets() {
    setModel_->resultChanged();
    showSelectedGroup();
    summary_->refresh();
}

void DuplicatesView::showSelectedGroup() {
    const auto& result = store_.duplicateResult();
    const auto index = DuplicateFinderModel::selectedGroupIndex(result, selectedGroupID_);
    setModel_->setHighlightedRow(index ? std::optional<int>{static_cast<int>(*index)} : std::nullopt);
    detail_->showGroup(index ? &result->groups[*index] : nullptr);
}

void DuplicatesView::refreshBar() {
    if (!bar_->isVisibleTo(this)) {
        return;
    }
    const std::size_t copies = store_.selectedDuplicatePaths().size();
    bar_->showSelection(
        qtText(DuplicateFinderModel::selectedLine(copies, store_.selectedDuplicateBytes())),
        qtText(DuplicateFinderModel::moveButtonText(copies)), copies > 0,
        qtName(DuplicateFinderModel::captionText(store_.deletionQueueMessage(TrashMoveOrigin::duplicates))));
}

void DuplicatesView::chooseGroup(const std::string& id) {
    selectedGroupID_ = id;
    showSelectedGroup();
}

void DuplicatesView::confirmMove() {
    if (confirmation_ != nullptr) {
        return;
    }
    confirmation_ = confirmMoveToTrash(this, qtText(DuplicateFinderModel::confirmationTitle),
                                       qtText(DuplicateFinderModel::confirmationMessage),
                                       [this] { store_.moveSelectedDuplicatesToTrash(); });
}

} // namespace sorvane
