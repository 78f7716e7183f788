#include "RowPainting.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <cmath>
#include <QPixmap>
#include <QTextLayout>
#include <sorvane/views/kit/SymbolIcons.h>

namespace sorvane::rowpainting {

void paintSymbol(QPainter& painter, const QRect& rect, std::string_view symbol, const QColor& color) {
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    QPixmap pixmap = SymbolIcons::icon(symbol).pixmap(rect.size(), ratio);
    {
        QPainter tint{&pixmap};
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(pixmap.rect(), color);
    }
    painter.drawPixmap(rect, pixmap);
}

void paintLine(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
               const QColor& color, Qt::Alignment alignment, Qt::TextElideMode elide) {
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, static_cast<int>(alignment | Qt::TextSingleLine),
                     QFontMetrics{font}.elidedText(text, elide, rect.width()));
    painter.restore();
}

namespace {

// Lays `text` out at `width` and returns its lines, at most `maxLines`.
int layOut(QTextLayout& layout, int width, int maxLines) {
    layout.beginLayout();
    int lines = 0;
    qreal y = 0;
    while (lines < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        line.setPosition({0, y});
        y += line.height();
        ++lines;
    }
    layout.endLayout();
    return lines;
}

} // namespace

int wrappedHeight(const QString& text, const QFont& font, int width, int maxLines) {
    QTextLayout layout{text, font};
    return layOut(layout, std::max(width, 1), maxLines) * lineHeight(font);
}

void paintWrapped(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                  const QColor& color, int maxLines) {
    QTextLayout layout{text, font};
    const int lines = layOut(layout, std::max(rect.width(), 1), maxLines);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    const int height = lineHeight(font);
    for (int i = 0; i < lines; ++i) {
        const QTextLine line = layout.lineAt(i);
        QString shown = text.mid(line.textStart(), line.textLength());
        const bool cut = i == lines - 1 && line.textStart() + line.textLength() < text.size();
        if (cut) {
            shown = QFontMetrics{font}.elidedText(text.mid(line.textStart()), Qt::ElideRight, rect.width());
        }
        painter.drawText(QRect{rect.left(), rect.top() + i * height, rect.width(), height},
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown.trimmed());
    }
    painter.restore();
}

int rowWidth(const QStyleOptionViewItem& option) {
    // A list view asks for size hints before it has given the row a rectangle.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) {
        return std::max(view->viewport()->width(), 1);
    }
    return std::max(option.rect.width(), 1);
}

int textWidth(const QFont& font, const QString& text) {
    return static_cast<int>(std::ceil(QFontMetricsF{font}.horizontalAdvance(text))) + 1;
}

int lineHeight(const QFont& font) {
    return QFontMetrics{font}.height();
}

std::optional<QPoint> leftClick(const QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease) {
        return std::nullopt;
    }
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) {
        return std::nullopt;
    }
    return mouse->position().toPoint();
}

} // namespace sorvane::rowpainting
