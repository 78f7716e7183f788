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

// Written out rather than asked of the style: the style's own palette follows the desktop, which may
// be dark, and "light" must show light whatever the desktop says.
QPalette lightPalette() {
    const QColor text{29, 29, 31};
    const QColor disabledText{160, 160, 165};
    const QColor accent{0, 122, 255};
    QPalette palette;
    palette.setColor(QPalette::Window, QColor{236, 236, 236});
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor{245, 245, 245});
    palette.setColor(QPalette::ToolTipBase, QColor{255, 255, 240});
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor{128, 128, 133});
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor{248, 248, 248});
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, QColor{227, 227, 227});
    palette.setColor(QPalette::Mid, QColor{184, 184, 184});
    palette.setColor(QPalette::Dark, QColor{160, 160, 160});
    palette.setColor(QPalette::Shadow, QColor{118, 118, 118});
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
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
        chosen = lightPalette();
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
