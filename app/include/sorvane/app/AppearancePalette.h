#pragma once
// The palettes the "appearance" setting chooses between for the windows that follow it (the onboarding
// pages and the Settings window): the desktop's own, a light one, or the workspace's dark one.

#include <QPalette>
#include <sorvane/services/AppSettings.h>

namespace sorvane::AppearancePalette {

// Call once at start-up, before the application's palette is made dark: what "system" means.
void rememberSystemPalette(const QPalette& palette);

[[nodiscard]] QPalette palette(Appearance appearance);

} // namespace sorvane::AppearancePalette
