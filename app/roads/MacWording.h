#pragma once
// Finds text of the design's macOS places and tools that a window shows on this Linux machine.

#include <QString>
#include <optional>

namespace sorvane::MacWording {

// Whether `text` names a macOS place or tool ("Finder", "Xcode", "Startup Disk", "macOS", …).
[[nodiscard]] bool namesMac(const QString& text);

// The first text shown by a window on screen (the main window, a sheet, a hover card), its children,
// its menus and the rows of its item views that names a macOS place or tool; none when every one
// speaks of this machine. Text a widget paints itself (a chart's tile names) is not read.
[[nodiscard]] std::optional<QString> firstShownOnScreen();

} // namespace sorvane::MacWording
