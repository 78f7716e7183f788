/*
 * Lays out a tree row from both ends: the icon takes the left edge, the size text the right edge,
 * and the name gets the width between them. The load mark sits right behind the drawn name instead
 * of in a fixed column. Text, symbol and mark are read from the model's roles at each paint, while
 * the spinner's turn comes from the delegate itself.
 */
#include "FolderTreeDelegate.h"

#include <QPainter>
#include <sorvane/views/browser/FolderTreeModel.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {

// The height hint and the painting both use these, so a change here moves them together.
constexpr int padding = 2;
constexpr int iconSize = 16;
constexpr int gap = 6;

void drawMark(QPainter& painter, LoadMark mark, const QRect& at, int spinnerAngle) {
    switch (mark) {
    case LoadMark::none:
        return;
    case LoadMark::failed:
        SymbolIcons::icon("exclamationmark.triangle").paint(&painter, at);
        return;
    case LoadMark::scanning:
        SymbolIcons::icon("arrow.triangle.2.circlepath").paint(&painter, at);
        return;
    case LoadMark::loadable:
        SymbolIcons::icon("arrow.down.circle").paint(&painter, at);
        return;
    case LoadMark::loading: {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen{WorkspaceStyle::muted(), 2});
        // Qt measures arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The negated start makes a growing angle turn clockwise, and the 270 degree span leaves a
        // quarter open. The inset keeps the two-pixel pen inside the mark's square.
        painter.drawArc(at.adjusted(2, 2, -2, -2), -spinnerAngle * 16, 270 * 16);
        painter.restore();
        return;
    }
    }
}

} // namespace

QSize FolderTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The taller of icon and text sets the height: a 19 pixel font gives 19 + 4 = 23, a 14 pixel
    // font gives 16 + 4 = 20.
    return {option.rect.width(),
            std::max(iconSize, QFontMetrics{workspaceFont(TextStyle::body)}.height()) + 2 * padding};
}

void FolderTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    paintBackground(painter, option, index);

    painter->save();
    const QRect area = option.rect.adjusted(4, padding, -8, -padding);
    painter->setFont(workspaceFont(TextStyle::body));
    const QFontMetrics metrics = painter->fontMetrics();
    const QString size = index.data(FolderTreeModel::sizeTextRole).toString();
    const int sizeWidth = metrics.horizontalAdvance(size);
    // Centres the icon in the row; the load mark reuses this top so that both line up.
    const int iconTop = area.top() + (area.height() - iconSize) / 2;

    SymbolIcons::icon(index.data(FolderTreeModel::symbolRole).toString().toStdString())
        .paint(painter, QRect{area.left(), iconTop, iconSize, iconSize});
    const auto mark = static_cast<LoadMark>(index.data(FolderTreeModel::loadMarkRole).toInt());
    const int markWidth = mark == LoadMark::none ? 0 : iconSize + gap;
    const int nameLeft = area.left() + iconSize + gap;
    // With an area 200 wide, a size text of 50 and a mark, the name gets 200 - 16 - 6 - 22 - 50 -
    // 12 = 94 pixels, or 116 without the mark. A very narrow row is held at 0 so the width never
    // turns negative.
    const int nameRoom = std::max(0, area.width() - iconSize - gap - markWidth - sizeWidth - 2 * gap);
    const QString name =
        metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, nameRoom);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(QRect{nameLeft, area.top(), nameRoom, area.height()},
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    // Measured from the elided name, so the mark follows the text actually drawn.
    drawMark(*painter, mark,
             QRect{nameLeft + metrics.horizontalAdvance(name) + gap, iconTop, iconSize, iconSize},
             spinnerAngle_);
    painter->setPen(WorkspaceStyle::muted());
    painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, size);
    painter->restore();
}

} // namespace sorvane
