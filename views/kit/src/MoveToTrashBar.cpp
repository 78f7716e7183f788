#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <sorvane/views/kit/MoveToTrashBar.h>
#include <sorvane/views/kit/PlainTextLabel.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {

MoveToTrashBar::MoveToTrashBar(const QString& objectName, QWidget* parent)
    : QWidget(parent)
    , row_(new QHBoxLayout(this))
    , selected_(plainTextLabel({}, workspaceFont(14, QFont::Bold), "cleanupSelected"))
    , caption_(plainTextLabel({}, workspaceFont(12), "cleanupCaption", WorkspaceStyle::muted()))
    , move_(new WorkspaceButton({}, ButtonEmphasis::primary, QStringLiteral("moveToTrash"))) {
    setObjectName(objectName);
    row_->setContentsMargins(32, 16, 32, 16);
    row_->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(selected_);
    texts->addWidget(caption_);
    row_->addLayout(texts, 1);
    move_->setIcon(SymbolIcons::icon("trash"));
    connect(move_, &QPushButton::clicked, this, &MoveToTrashBar::moveRequested);
    row_->addWidget(move_);
}

WorkspaceButton* MoveToTrashBar::addButton(const QString& text, const QString& objectName) {
    auto* button = new WorkspaceButton(text, ButtonEmphasis::secondary, objectName);
    row_->insertWidget(row_->indexOf(move_), button);
    return button;
}

void MoveToTrashBar::showSelection(const QString& selectedLine, const QString& moveText, bool canMove,
                                   const QString& caption) {
    selected_->setText(selectedLine);
    caption_->setText(caption);
    move_->setText(moveText);
    move_->setAccessibleName(moveText);
    move_->setEnabled(canMove);
}

void MoveToTrashBar::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    painter.fillRect(rect(), WorkspaceStyle::panel());
    painter.fillRect(QRect{0, 0, width(), 1}, WorkspaceStyle::border());
}

} // namespace sorvane
