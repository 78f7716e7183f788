#pragma once
// Which screen each section shows. Every screen is built with the store alone and starts from its own
// initial state.

#include <sorvane/store/AppSection.h>

class QWidget;

namespace sorvane {

class ScanStore;

namespace SectionScreens {

// Trash and Downloads share one screen, the analyzer workspace.
[[nodiscard]] bool showsAnalyzerWorkspace(AppSection section);

// A new screen for `section`; the caller owns it.
[[nodiscard]] QWidget* make(AppSection section, ScanStore& store);

} // namespace SectionScreens
} // namespace sorvane
