#pragma once
// The colours the charts paint with: the categories' (from a table made once, since a paint asks for
// thousands) and the dark workspace's text, card material and separator.

#include <sorvane/core/FileCategory.h>

#include <QColor>

namespace sorvane::ChartColours {

[[nodiscard]] QColor category(FileCategory category, double opacity);
// Under the charts: the platform's control background.
[[nodiscard]] QColor background();
[[nodiscard]] QColor primaryText();
// The translucent fill of cards and the centre disc.
[[nodiscard]] QColor material();
[[nodiscard]] QColor separator(double opacity);
// `top` painted over `bottom`, as one colour: painting it is painting both, one after the other.
[[nodiscard]] QColor over(const QColor& top, const QColor& bottom);

} // namespace sorvane::ChartColours
