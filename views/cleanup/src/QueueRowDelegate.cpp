#include "CandidateLine.h"
#include "RowPainting.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>
#include <sorvane/core/Format.h>
#include <sorvane/views/cleanup/CleanupModel.h>
#include <sorvane/views/cleanup/CleanupTones.h>
#include <sorvane/views/cleanup/DeletionQueueModel.h>
#include <sorvane/views/cleanup/QueueRowDelegate.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/UntrustedText.h>

namespace sorvane {
namespace {

constexpr int verticalPadding = 4;
constexpr int horizontalPadding = 8;
constexpr int stackSpacing = 5;
constexpr int findingIcon = 12;

QFont findingFont() {
    return workspaceFont(TextStyle::caption2);
}

} // namespace

QueueRowLayout QueueRowLayout::of(const QRect& row, const DeletionQueueItem& item) {
    const int left = row.left() + horizontalPadding;
    const int right = row.right() - horizontalPadding;
    int y = row.top() + verticalPadding;
    const auto line = candidateline::layOut(left, right, y, formatByteCount(item.size));
    QueueRowLayout layout{line.icon, line.name, line.path, line.size, line.button, {}, 0};
    y += std::max(candidateline::height(), candidateline::buttonSize);
    const int findingHeight = std::max(rowpainting::lineHeight(findingFont()), findingIcon);
    for (std::size_t i = 0; i < item.risks.size(); ++i) {
        y += stackSpacing;
        layout.findings.push_back(
            {QRect{left, y + (findingHeight - findingIcon) / 2, findingIcon, findingIcon},
             QRect{left + findingIcon + 4, y, right - left - findingIcon - 4, findingHeight}});
        y += findingHeight;
    }
    layout.height = y + verticalPadding - row.top();
    return layout;
}

QueueRowDelegate::QueueRowDelegate(const DeletionQueueModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , model_(model) {}

void QueueRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const DeletionQueueItem& item = model_.item(index.row());
    const auto layout = QueueRowLayout::of(option.rect, item);
    candidateline::paint(*painter, {layout.icon, layout.name, layout.path, layout.size, layout.remove},
                         item.kind, item.category, item.name, item.path, formatByteCount(item.size),
                         "xmark.circle");
    for (std::size_t i = 0; i < item.risks.size(); ++i) {
        const auto& finding = item.risks[i];
        const FindingStyle style = CleanupModel::findingStyle(finding.severity);
        const QColor color = CleanupTones::color(style.tone);
        rowpainting::paintSymbol(*painter, layout.findings[i].icon, style.symbol, color);
        rowpainting::paintLine(*painter, layout.findings[i].text, qtText(finding.message), findingFont(),
                               color, Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideRight);
    }
}

QSize QueueRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int width = rowpainting::rowWidth(option);
    return {width, QueueRowLayout::of(QRect{0, 0, width, 0}, model_.item(index.row())).height};
}

bool QueueRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (const auto click = rowpainting::leftClick(event)) {
        const DeletionQueueItem& item = model_.item(index.row());
        const auto layout = QueueRowLayout::of(option.rect, item);
        if (layout.remove.contains(*click)) {
            emit removeRequested(qtText(item.path));
            return true;
        }
        if (layout.nameButton().contains(*click)) {
            emit revealRequested(qtText(item.path));
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool QueueRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
    const DeletionQueueItem& item = model_.item(index.row());
    const auto layout = QueueRowLayout::of(option.rect, item);
    if (layout.remove.contains(event->pos())) {
        QToolTip::showText(event->globalPos(), QStringLiteral("Remove from queue"), view, layout.remove);
        return true;
    }
    if (layout.nameButton().contains(event->pos())) {
        QToolTip::showText(event->globalPos(), UntrustedText::toolTip(qtName(item.path)), view,
                           layout.nameButton());
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace sorvane
