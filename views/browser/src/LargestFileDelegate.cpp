/*
 * Draws a three-line row for the largest-files list by moving one rectangle down from line to
 * line. The height hint adds up the same paddings, spacings and font heights that the painting
 * steps through, so the two must change together. The first line is shared: the size is measured
 * first and the name gets what is left.
 */
#include "LargestFileDelegate.h"

#include <QPainter>
#include <sorvane/views/browser/LargestFilesModel.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {

// Used by both sizeHint and paint; a value changed in only one of them would clip the last line or
// leave a gap.
constexpr int padding = 3;
constexpr int lineSpacing = 4;
constexpr int iconSize = 16;
constexpr int gap = 8;

// Reads the font's height rather than a fixed number, so rows follow the workspace font.
int lineHeight(TextStyle style) {
    return QFontMetrics{workspaceFont(style)}.height();
}

// Sets the font before asking for metrics, since the painter's metrics describe its current font
// and the eliding depends on them. The painter keeps the font and colour afterwards, so the caller
// saves and restores it.
void drawLine(QPainter& painter, const QRect& rect, const QString& text, TextStyle style, const QColor& color,
              Qt::Alignment alignment = Qt::AlignLeft) {
    painter.setFont(workspaceFont(style));
    painter.setPen(color);
    const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideMiddle, rect.width());
    painter.drawText(rect, static_cast<int>(alignment | Qt::AlignVCenter | Qt::TextSingleLine), shown);
}

} // namespace

QSize LargestFileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // With line heights of 16, 13 and 12 this gives 6 + 16 + 4 + 13 + 4 + 12 = 55.
    const int height = 2 * padding + lineHeight(TextStyle::body) + lineSpacing +
                       lineHeight(TextStyle::caption) + lineSpacing + lineHeight(TextStyle::caption2);
    // The list gives each row the viewport's width; a row asking for more (the width before a vertical
    // scroll bar appeared) would be cut at the right and scroll sideways.
    return {0, height};
}

void LargestFileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    paintBackground(painter, option, index);

    painter->save();
    const QRect area = option.rect.adjusted(8, padding, -8, -padding);
    const QColor primary = option.palette.color(QPalette::Text);
    const QColor secondary = WorkspaceStyle::muted();
    QColor tertiary = secondary;
    tertiary.setAlphaF(0.7F);

    const int first = lineHeight(TextStyle::body);
    QRect line{area.left(), area.top(), area.width(), first};
    const QString size = index.data(LargestFilesModel::sizeTextRole).toString();
    // The size must be measured in the font it is later drawn with, or the name would get the
    // wrong width.
    painter->setFont(workspaceFont(TextStyle::body));
    const int sizeWidth = painter->fontMetrics().horizontalAdvance(size);
    const QRect icon{line.left(), line.top() + (first - iconSize) / 2, iconSize, iconSize};
    SymbolIcons::icon(index.data(LargestFilesModel::symbolRole).toString().toStdString())
        .paint(painter, icon);
    const QRect name{icon.right() + gap, line.top(), line.width() - iconSize - 2 * gap - sizeWidth, first};
    drawLine(*painter, name, index.data(Qt::DisplayRole).toString(), TextStyle::body, primary);
    // Uses the whole line aligned right, which is free there because the name was narrowed by the
    // size's width.
    drawLine(*painter, line, size, TextStyle::body, secondary, Qt::AlignRight);

    line.translate(0, first + lineSpacing);
    line.setHeight(lineHeight(TextStyle::caption));
    drawLine(*painter, line, index.data(LargestFilesModel::pathRole).toString(), TextStyle::caption,
             tertiary);

    // Moves down by the caption's height, so it has to come before the height is changed for the
    // last line.
    line.translate(0, line.height() + lineSpacing);
    line.setHeight(lineHeight(TextStyle::caption2));
    drawLine(*painter, line, index.data(LargestFilesModel::kindRole).toString(), TextStyle::caption2,
             tertiary);
    painter->restore();
}

} // namespace sorvane
