#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/MoveToTrashBar.h>
#include <sorvane/views/kit/PlainTextLabel.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {

MoveToTrashBar::MoveToTrashBar(const QString& objectName, ScanStore& store, TrashMoveOrigin origin,
                               QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , origin_(origin)
    , row_(new QHBoxLayout(this))
    , selected_(plainTextLabel({}, workspaceFont(14, QFont::Bold), "cleanupSelected"))
    , caption_(plainTextLabel({}, workspaceFont(12), "cleanupCaption", WorkspaceStyle::muted()))
    , progress_(plainTextLabel({}, workspaceFont(12, QFont::Bold), "trashMoveProgress"))
    , cancel_(new WorkspaceButton(QStringLiteral("Cancel"), ButtonEmphasis::secondary,
                                  QStringLiteral("cancelTrashMove")))
    , move_(new WorkspaceButton({}, ButtonEmphasis::primary, QStringLiteral("moveToTrash"))) {
    setObjectName(objectName);
    row_->setContentsMargins(32, 16, 32, 16);
    row_->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(selected_);
    // A failure report names several items and their errors: cut to one line, the errors would hide.
    caption_->setWordWrap(true);
    texts->addWidget(caption_);
    row_->addLayout(texts, 1);
    row_->addWidget(progress_);
    row_->addWidget(cancel_);
    move_->setIcon(SymbolIcons::icon("trash"));
    connect(move_, &QPushButton::clicked, this, &MoveToTrashBar::moveRequested);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        cancel_->setEnabled(false); // taken: the item being moved still finishes
        store_.cancelTrashMove();
    });
    row_->addWidget(move_);
    connect(&store_, &ScanStore::movingToTrashChanged, this, &MoveToTrashBar::followMove);
    connect(&store_, &ScanStore::trashMoveProgressChanged, this, &MoveToTrashBar::followMove);
    followMove();
}

WorkspaceButton* MoveToTrashBar::addButton(const QString& text, const QString& objectName) {
    auto* button = new WorkspaceButton(text, ButtonEmphasis::secondary, objectName);
    row_->insertWidget(row_->indexOf(progress_), button);
    return button;
}

void MoveToTrashBar::showSelection(const QString& selectedLine, const QString& moveText, bool canMove,
                                   const QString& caption) {
    selected_->setText(selectedLine);
    caption_->setText(caption);
    move_->setText(moveText);
    move_->setAccessibleName(moveText);
    canMove_ = canMove;
    followMove();
}

QString MoveToTrashBar::progressText(const TrashMoveProgress& progress) {
    const std::size_t current = std::min(progress.done + 1, progress.total);
    return QStringLiteral("Moving %1 of %2\u2026").arg(current).arg(progress.total);
}

void MoveToTrashBar::followMove() {
    const bool own = store_.isMovingToTrash(origin_);
    const auto& progress = store_.trashMoveProgress();
    progress_->setText(own && progress ? progressText(*progress) : QString{});
    progress_->setVisible(own);
    if (!own) {
        cancel_->setEnabled(true);
    }
    cancel_->setVisible(own);
    move_->setEnabled(canMove_ && !store_.isMovingToTrash());
}

void MoveToTrashBar::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    painter.fillRect(rect(), WorkspaceStyle::panel());
    painter.fillRect(QRect{0, 0, width(), 1}, WorkspaceStyle::border());
}

} // namespace sorvane
