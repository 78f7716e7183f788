#pragma once
// The small pieces the Old & Large screen and its cards share: plain labels in a cell of fixed width,
// link-styled buttons, and the platform's standard grey.

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QString>

namespace sorvane::OldLargeControls {

// Plain text always (names and paths come from the disk), in `font` and `color`.
[[nodiscard]] QLabel* label(const QString& text, const QFont& font, const char* objectName,
                            const QColor& color);
// The same, `width` wide with its text at `alignment`, so that rows line up as columns.
[[nodiscard]] QLabel* cell(const QString& text, const QFont& font, const char* objectName,
                           const QColor& color, int width, Qt::Alignment alignment);
// A button that looks like a link: accent text, no frame, a pointing hand.
[[nodiscard]] QPushButton* link(const QString& text, const char* objectName);
// The grey of kept things: the "Keep" badge, its legend and its share of the bar.
[[nodiscard]] QColor standardGrey();
// The default and the secondary text colours of the dark workspace.
[[nodiscard]] QColor primaryText();
[[nodiscard]] QColor secondaryText();

} // namespace sorvane::OldLargeControls
