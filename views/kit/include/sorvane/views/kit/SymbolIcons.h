#pragma once
// The design names its pictures by system symbol ("internaldrive", "folder.badge.plus"); here each
// becomes a freedesktop icon name, drawn from breeze-dark whatever theme the desktop names: the window
// is always dark, and every icon then exists on any desktop and under Xvfb.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <span>
#include <string_view>

namespace sorvane::SymbolIcons {

struct SymbolIcon {
    std::string_view symbol;
    std::string_view iconName;
};

// Every symbol the screens use, with its icon name.
[[nodiscard]] std::span<const SymbolIcon> table();

// The icon name of `symbol`; "image-missing" for a symbol the table lacks.
[[nodiscard]] std::string_view iconName(std::string_view symbol);
// The themed icon of `symbol`.
[[nodiscard]] QIcon icon(std::string_view symbol);
// `symbol` drawn in one colour, `side` pixels square, as a symbol is drawn in a tint: the theme's
// symbolic variant of its icon where there is one, else the icon, with `colour` for every pixel it
// covers (themes draw some icons light, some in colour).
[[nodiscard]] QPixmap tinted(std::string_view symbol, int side, const QColor& colour);

// Once, before the first icon: breeze-dark as the application's theme in place of the desktop's.
void installWindowTheme();

} // namespace sorvane::SymbolIcons
