#pragma once
// How each file category looks everywhere: its colour, its symbol and its title.

#include <QColor>
#include <sorvane/core/FileCategory.h>
#include <string_view>

namespace sorvane::CategoryVisuals {

[[nodiscard]] QColor color(FileCategory category);
// The design's symbol name; `symbolIcon` turns it into an icon.
[[nodiscard]] std::string_view iconName(FileCategory category);
[[nodiscard]] std::string_view title(FileCategory category);

} // namespace sorvane::CategoryVisuals
