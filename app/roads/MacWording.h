#pragma once
// Finds text of the design's macOS places and tools that a window shows on this Linux machine.

#include <QString>
#include <optional>

class QWidget;

namespace sorvane::MacWording {

// Whether `text` names a macOS place or tool ("Finder", "Xcode", "Startup Disk", "macOS", …).
[[nodiscard]] bool namesMac(const QString& text);

// The first text shown by `window`, its children, its menus and the rows of its item views that names
// a macOS place or tool; none when every one speaks of this machine.
[[nodiscard]] std::optional<QString> firstShownIn(const QWidget& window);

} // namespace sorvane::MacWording
