#pragma once
// The platform colours the Overview names by role, as they look on the dark workspace.

#include <QColor>

namespace sorvane::DashboardPalette {

[[nodiscard]] QColor secondary(); // secondary label text
[[nodiscard]] QColor cyan();      // the cards' calls to action
[[nodiscard]] QColor gray();      // "System & other"

} // namespace sorvane::DashboardPalette
