/*
 * Lays out a strip with two lines of text on the left and a move button on the right. The bar
 * neither counts nor moves files: `showSelection` receives the finished figures and caption, and a
 * click on the button leaves as `moveRequested`. Its texts stay empty until the first call of
 * `showSelection`.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceStyle.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateCleanupBar.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateFinderModel.h>

namespace sorvane {

DuplicateCleanupBar::DuplicateCleanupBar(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("duplicateCleanupBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(32, 16, 32, 16);
    row->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    selected_ = new QLabel;
    selected_->setObjectName(QStringLiteral("cleanupSelected"));
    selected_->setTextFormat(Qt::PlainText);
    selected_->setFont(workspaceFont(14, QFont::Bold));
    texts->addWidget(selected_);
    // The store's report names files from the disk.
    caption_ = new QLabel;
    caption_->setObjectName(QStringLiteral("cleanupCaption"));
    // With the label's default automatic format, a file name that looks like markup, such as
    // `<b>x</b>`, would be rendered instead of shown literally.
    caption_->setTextFormat(Qt::PlainText);
    caption_->setFont(workspaceFont(12));
    WorkspaceStyle::setTextColor(*caption_, WorkspaceStyle::muted());
    texts->addWidget(caption_);
    // The stretch gives the spare width to the texts, which keeps the button at the right edge.
    row->addLayout(texts, 1);

    move_ = new WorkspaceButton({}, ButtonEmphasis::primary, QStringLiteral("moveToTrash"));
    move_->setIcon(SymbolIcons::icon("trash"));
    connect(move_, &QPushButton::clicked, this, &DuplicateCleanupBar::moveRequested);
    row->addWidget(move_);
}

void DuplicateCleanupBar::showSelection(std::size_t selectedCopies, std::uint64_t selectedBytes,
                                        const QString& caption) {
    selected_->setText(qtText(DuplicateFinderModel::selectedLine(selectedCopies, selectedBytes)));
    caption_->setText(caption);
    const QString moveText = qtText(DuplicateFinderModel::moveButtonText(selectedCopies));
    move_->setText(moveText);
    move_->setAccessibleName(moveText);
    // With nothing selected the button still reads "Move 0 copies to Trash", but it cannot be
    // clicked, so no move is requested for an empty selection.
    move_->setEnabled(selectedCopies > 0);
}

void DuplicateCleanupBar::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    painter.fillRect(rect(), WorkspaceStyle::panel());
    // Drawn after the panel fill, which would otherwise cover this one-pixel top line.
    painter.fillRect(QRect{0, 0, width(), 1}, WorkspaceStyle::border());
}

} // namespace sorvane
