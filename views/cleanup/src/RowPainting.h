#pragma once
// What the cleanup rows' delegates share: tinted symbols, elided single lines, wrapped lines with a
// line limit, and telling a left click from other mouse events.

#include <QEvent>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStyleOptionViewItem>
#include <optional>
#include <string_view>

namespace sorvane::rowpainting {

// The symbol's icon drawn in one colour, as a monochrome symbol is on the other platforms.
void paintSymbol(QPainter& painter, const QRect& rect, std::string_view symbol, const QColor& color);
// One line, elided (names and paths in the middle) when it does not fit; text from the disk is
// never read as markup here.
void paintLine(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
               const QColor& color, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
               Qt::TextElideMode elide = Qt::ElideMiddle);
// The height of `text` wrapped at `width`, at most `maxLines` lines.
[[nodiscard]] int wrappedHeight(const QString& text, const QFont& font, int width, int maxLines);
// Draws `text` wrapped into `rect`, at most `maxLines` lines, the last one elided.
void paintWrapped(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                  const QColor& color, int maxLines);
// The width a row is laid out at: its view's viewport, where the row is drawn.
[[nodiscard]] int rowWidth(const QStyleOptionViewItem& option);
// The width `text` takes in `font`, rounded up, so a rectangle of it never elides the text.
[[nodiscard]] int textWidth(const QFont& font, const QString& text);
// The height of one line of `font`.
[[nodiscard]] int lineHeight(const QFont& font);
// The position of a released left button, the moment a row's button acts.
[[nodiscard]] std::optional<QPoint> leftClick(const QEvent* event);

} // namespace sorvane::rowpainting
