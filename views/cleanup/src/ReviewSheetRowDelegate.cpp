#include "RowPainting.h"

#include <QPainter>
#include <sorvane/core/Format.h>
#include <sorvane/views/cleanup/CleanupTones.h>
#include <sorvane/views/cleanup/DeletionQueueModel.h>
#include <sorvane/views/cleanup/ReviewSheetRowDelegate.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {

constexpr int lineSpacing = 5;
constexpr int itemSpacing = 14; // between an item and its divider, and after the divider
constexpr int gap = 8;
constexpr int trailingPadding = 8; // keeps "Remove" off the scroll bar

QFont nameFont() {
    return workspaceFont(typeSize(TextStyle::body).pixelSize, QFont::Bold);
}
QFont bodyFont() {
    return workspaceFont(TextStyle::body);
}
QFont captionFont() {
    return workspaceFont(TextStyle::caption);
}
const QString& removeText() {
    static const QString text = QStringLiteral("Remove");
    return text;
}

} // namespace

ReviewSheetRowLayout ReviewSheetRowLayout::of(const QRect& row, const DeletionQueueItem& item) {
    ReviewSheetRowLayout layout;
    const int top = row.top();
    const int firstLine =
        std::max(rowpainting::lineHeight(nameFont()), rowpainting::lineHeight(bodyFont()) + 4);
    const int removeWidth = rowpainting::textWidth(bodyFont(), removeText()) + gap;
    const int sizeWidth = rowpainting::textWidth(bodyFont(), qtText(formatByteCount(item.size)));
    layout.remove = QRect{row.right() - trailingPadding - removeWidth + 1, top, removeWidth, firstLine};
    layout.size = QRect{layout.remove.left() - gap - sizeWidth, top, sizeWidth, firstLine};
    layout.name = QRect{row.left(), top, std::max(layout.size.left() - gap - row.left(), 0), firstLine};
    const int caption = rowpainting::lineHeight(captionFont());
    int y = top + firstLine + lineSpacing;
    layout.path = QRect{row.left(), y, row.width(), caption};
    y += caption;
    for (std::size_t i = 0; i < item.risks.size(); ++i) {
        y += lineSpacing;
        layout.findings.emplace_back(row.left(), y, row.width(), caption);
        y += caption;
    }
    y += itemSpacing;
    layout.divider = QRect{row.left(), y, row.width(), 1};
    layout.height = y + 1 + itemSpacing - top;
    return layout;
}

ReviewSheetRowDelegate::ReviewSheetRowDelegate(const DeletionQueueModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , model_(model) {}

void ReviewSheetRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const DeletionQueueItem& item = model_.item(index.row());
    const auto layout = ReviewSheetRowLayout::of(option.rect, item);
    const QColor text = option.palette.color(QPalette::WindowText);
    rowpainting::paintLine(*painter, layout.name, qtName(item.name), nameFont(), text);
    rowpainting::paintLine(*painter, layout.size, qtText(formatByteCount(item.size)), bodyFont(), text,
                           Qt::AlignRight | Qt::AlignVCenter);
    rowpainting::paintLine(*painter, layout.remove, removeText(), bodyFont(), WorkspaceStyle::blue(),
                           Qt::AlignRight | Qt::AlignVCenter);
    rowpainting::paintLine(*painter, layout.path, qtName(WorkspaceStyle::shortPath(item.path)), captionFont(),
                           (option.state & QStyle::State_Selected) ? text : WorkspaceStyle::muted());
    for (std::size_t i = 0; i < item.risks.size(); ++i) {
        const auto& finding = item.risks[i];
        rowpainting::paintLine(*painter, layout.findings[i], qtText(finding.message), captionFont(),
                               CleanupTones::color(CleanupModel::sheetFindingTone(finding.severity)),
                               Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideRight);
    }
    painter->fillRect(layout.divider, WorkspaceStyle::border());
}

QSize ReviewSheetRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int width = rowpainting::rowWidth(option);
    return {width, ReviewSheetRowLayout::of(QRect{0, 0, width, 0}, model_.item(index.row())).height};
}

bool ReviewSheetRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                         const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (const auto click = rowpainting::leftClick(event)) {
        const DeletionQueueItem& item = model_.item(index.row());
        if (ReviewSheetRowLayout::of(option.rect, item).remove.contains(*click)) {
            emit removeRequested(qtText(item.path));
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace sorvane
