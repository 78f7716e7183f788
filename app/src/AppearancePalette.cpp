#include <QApplication>
#include <QStyle>
#include <limits>
#include <optional>
#include <sorvane/app/AppearancePalette.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane::AppearancePalette {
namespace {

std::optional<QPalette>& systemPalette() {
    static std::optional<QPalette> palette;
    return palette;
}

} // namespace

void rememberSystemPalette(const QPalette& palette) {
    systemPalette() = palette;
}

QPalette palette(Appearance appearance) {
    QPalette chosen;
    switch (appearance) {
    case Appearance::dark:
        chosen = WorkspaceStyle::darkPalette();
        break;
    case Appearance::light:
        chosen = QApplication::style()->standardPalette();
        break;
    case Appearance::system:
        // Without a remembered desktop palette (the widget tests), the style's own stands for it.
        chosen = systemPalette().value_or(QApplication::style()->standardPalette());
        break;
    }
    // Every role counts as set: a palette that sets none would give way to the application's dark one.
    chosen.setResolveMask(std::numeric_limits<QPalette::ResolveMask>::max());
    return chosen;
}

} // namespace sorvane::AppearancePalette
