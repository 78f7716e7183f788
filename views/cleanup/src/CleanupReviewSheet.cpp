#include "PlainLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QShortcut>
#include <QVBoxLayout>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/cleanup/CleanupModel.h>
#include <sorvane/views/cleanup/CleanupReviewSheet.h>
#include <sorvane/views/cleanup/DeletionQueueModel.h>
#include <sorvane/views/cleanup/ReviewSheetRowDelegate.h>
#include <sorvane/views/kit/LinuxWording.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
CleanupReviewSheet::CleanupReviewSheet(ScanStore& store, QWidget* parent)
    : QDialog(parent)
    , store_(store)
    , model_(new DeletionQueueModel(store, this))
    , list_(new QListView)
    , message_(plainLabel({}, workspaceFont(TextStyle::caption), "reviewMessage"))
    , summary_(
          plainLabel({}, workspaceFont(typeSize(TextStyle::body).pixelSize, QFont::Bold), "reviewSummary"))
    , move_(new WorkspaceButton(QStringLiteral("Move to Trash"), ButtonEmphasis::primary,
                                QStringLiteral("reviewMoveToTrash"))) {
    setObjectName(QStringLiteral("cleanupReviewSheet"));
    setWindowTitle(QStringLiteral("Review before moving to Trash"));
    setFixedSize(650, 480);
    setPalette(WorkspaceStyle::darkPalette());
    WorkspaceStyle::fillBackground(*this, WorkspaceStyle::background());

    auto* title =
        plainLabel(QStringLiteral("Review before moving to Trash"),
                   workspaceFont(typeSize(TextStyle::title3).pixelSize, QFont::Bold), "reviewTitle");
    auto* close = new WorkspaceButton(QStringLiteral("Close"), ButtonEmphasis::secondary,
                                      QStringLiteral("reviewClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    titleRow->addWidget(close);

    auto* note = plainLabel(
        qtText(LinuxWording::onLinux("Files remain recoverable in macOS Trash. Review every selected path.")),
        workspaceFont(TextStyle::body), "reviewNote");
    WorkspaceStyle::setTextColor(*note, WorkspaceStyle::muted());

    auto* delegate = new ReviewSheetRowDelegate(*model_, list_);
    connect(delegate, &ReviewSheetRowDelegate::removeRequested, this, &CleanupReviewSheet::removeItem);
    list_->setObjectName(QStringLiteral("reviewList"));
    list_->setAccessibleName(QStringLiteral("Queued items"));
    list_->setModel(model_);
    list_->setItemDelegate(delegate);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setResizeMode(QListView::Adjust);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->viewport()->setAutoFillBackground(false);
    list_->setAutoFillBackground(false);
    // The short paths are painted, not labels: Ctrl+C copies the chosen row's full path instead.
    auto* copy = new QShortcut(QKeySequence::Copy, list_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(copy, &QShortcut::activated, this, &CleanupReviewSheet::copyCurrentPath);

    move_->setIcon(SymbolIcons::icon("trash"));
    connect(move_, &QPushButton::clicked, this, &CleanupReviewSheet::moveToTrash);
    auto* footer = new QHBoxLayout;
    footer->addWidget(summary_);
    footer->addStretch(1);
    footer->addWidget(move_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(18);
    layout->addLayout(titleRow);
    layout->addWidget(note);
    layout->addWidget(list_, 1);
    layout->addWidget(message_);
    layout->addLayout(footer);

    connect(&store_, &ScanStore::deletionQueueChanged, this, &CleanupReviewSheet::showQueue);
    connect(&store_, &ScanStore::deletionQueueMessageChanged, this, &CleanupReviewSheet::showMessage);
    connect(&store_, &ScanStore::movingToTrashChanged, this, &CleanupReviewSheet::followMove);
    showQueue();
    showMessage();
}

CleanupReviewSheet* CleanupReviewSheet::present(ScanStore& store, QWidget* parent) {
    auto* sheet = new CleanupReviewSheet(store, parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
    return sheet;
}

void CleanupReviewSheet::showQueue() {
    const DeletionQueue& queue = store_.deletionQueue();
    summary_->setText(qtText(CleanupModel::queueSummary(queue)));
    // While a move runs its outcome is not in yet: nothing more is moved until it is.
    move_->setEnabled(!store_.isMovingToTrash() && !queue.items().empty() && !queue.hasBlockingRisks());
}

void CleanupReviewSheet::showMessage() {
    const auto message = store_.deletionQueueMessage(TrashMoveOrigin::deletionQueue);
    message_->setText(message ? qtName(*message) : QString{});
    message_->setVisible(message.has_value());
}

void CleanupReviewSheet::removeItem(const QString& path) {
    DeletionQueue queue = store_.deletionQueue();
    queue.remove(utf8Text(path));
    store_.setDeletionQueue(std::move(queue));
}

void CleanupReviewSheet::moveToTrash() {
    store_.moveDeletionQueueToTrash();
    // The Overview's figures must count the move, so the refresh waits for its outcome.
    refreshWhenMoved_ = store_.isMovingToTrash();
    if (!refreshWhenMoved_) {
        store_.refreshDashboard();
    }
}

void CleanupReviewSheet::followMove() {
    showQueue();
    if (refreshWhenMoved_ && !store_.isMovingToTrash()) {
        refreshWhenMoved_ = false;
        store_.refreshDashboard();
    }
}

void CleanupReviewSheet::copyCurrentPath() const {
    const QModelIndex current = list_->currentIndex();
    if (current.isValid()) {
        QApplication::clipboard()->setText(current.data(Qt::UserRole).toString());
    }
}

} // namespace sorvane
