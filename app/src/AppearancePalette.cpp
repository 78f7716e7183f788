#include <QApplication>
#include <QStyle>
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
    switch (appearance) {
    case Appearance::dark:
        return WorkspaceStyle::darkPalette();
    case Appearance::light:
        return QApplication::style()->standardPalette();
    case Appearance::system:
        break;
    }
    // Without a remembered desktop palette (the widget tests), the style's own stands for it.
    return systemPalette().value_or(QApplication::style()->standardPalette());
}

} // namespace sorvane::AppearancePalette
