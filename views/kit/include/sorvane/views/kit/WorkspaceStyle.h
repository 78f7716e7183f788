#pragma once
// The dark workspace's palette and metrics, and the display form of paths. Every screen takes its
// colours and spacing from here, so the look stays one.

#include <QColor>
#include <QPalette>
#include <string>

class QWidget;

namespace sorvane::WorkspaceStyle {

[[nodiscard]] QColor background(); // the main window
[[nodiscard]] QColor panel();      // cards and panels
[[nodiscard]] QColor inset();      // tiles inside cards
[[nodiscard]] QColor border();     // hairlines and outlines
[[nodiscard]] QColor muted();      // secondary texts
[[nodiscard]] QColor blue();       // accent: primary buttons, selected rows
[[nodiscard]] QColor green();      // second accent
[[nodiscard]] QColor orange();     // warnings, used space

// Metrics of the shared elements, in device-independent pixels.
inline constexpr int cardRadius = 14;
inline constexpr int buttonRadius = 8;
inline constexpr int headerHeight = 52;
inline constexpr int headerHorizontalPadding = 32;
inline constexpr int headerSpacing = 12;

// Colours a widget's text (its WindowText role), for the muted secondary lines.
void setTextColor(QWidget& widget, const QColor& color);
// Fills a widget's background with `color` (blended over what lies behind when translucent).
void fillBackground(QWidget& widget, const QColor& color);

// The main window's palette: Fusion's roles filled from the workspace colours, always dark.
[[nodiscard]] QPalette darkPalette();

// "~" for `home` itself, "~/..." below it, anything else unchanged (exact, case-sensitive text).
[[nodiscard]] std::string shortPath(const std::string& path, const std::string& home);
// The same against the user's real home folder, looked up afresh at each call.
[[nodiscard]] std::string shortPath(const std::string& path);

} // namespace sorvane::WorkspaceStyle
