#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <sorvane/core/Format.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceStyle.h>
#include <sorvane/views/overview/SmartScanCleanupBar.h>
#include <sorvane/views/overview/SmartScanModel.h>

namespace sorvane {

SmartScanCleanupBar::SmartScanCleanupBar(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("smartScanCleanupBar"));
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
    caption_->setTextFormat(Qt::PlainText);
    caption_->setFont(workspaceFont(12));
    WorkspaceStyle::setTextColor(*caption_, WorkspaceStyle::muted());
    texts->addWidget(caption_);
    row->addLayout(texts, 1);

    auto* selectSafe = new WorkspaceButton(QStringLiteral("Select all safe"), ButtonEmphasis::secondary,
                                           QStringLiteral("selectAllSafe"));
    connect(selectSafe, &QPushButton::clicked, this, &SmartScanCleanupBar::selectAllSafeRequested);
    row->addWidget(selectSafe);
    auto* deselect = new WorkspaceButton(QStringLiteral("Deselect all"), ButtonEmphasis::secondary,
                                         QStringLiteral("deselectAll"));
    connect(deselect, &QPushButton::clicked, this, &SmartScanCleanupBar::deselectAllRequested);
    row->addWidget(deselect);
    move_ = new WorkspaceButton({}, ButtonEmphasis::primary, QStringLiteral("moveToTrash"));
    move_->setIcon(SymbolIcons::icon("trash"));
    connect(move_, &QPushButton::clicked, this, &SmartScanCleanupBar::moveRequested);
    row->addWidget(move_);
}

void SmartScanCleanupBar::showSelection(std::uint64_t selectedBytes, bool selectionEmpty,
                                        const QString& caption) {
    selected_->setText(qtText(SmartScanModel::selectedLine(selectedBytes)));
    caption_->setText(caption);
    const QString moveText = qtText(SmartScanModel::moveButtonText(selectedBytes));
    move_->setText(moveText);
    move_->setAccessibleName(moveText);
    move_->setEnabled(!selectionEmpty);
}

void SmartScanCleanupBar::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    painter.fillRect(rect(), WorkspaceStyle::panel());
    painter.fillRect(QRect{0, 0, width(), 1}, WorkspaceStyle::border());
}

} // namespace sorvane
