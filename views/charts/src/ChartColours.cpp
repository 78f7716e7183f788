#include "ChartColours.h"

#include <sorvane/views/kit/CategoryVisuals.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

#include <algorithm>
#include <array>

namespace sorvane::ChartColours {

QColor category(FileCategory category, double opacity) {
    static const auto colours = [] {
        std::array<QColor, allCases<FileCategory>().size()> table;
        for (const FileCategory each : allCases<FileCategory>()) {
            table[static_cast<std::size_t>(each)] = CategoryVisuals::color(each);
        }
        return table;
    }();
    const auto index = static_cast<std::size_t>(category);
    QColor colour = index < colours.size() ? colours[index] : CategoryVisuals::color(FileCategory::other);
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

QColor background() {
    return WorkspaceStyle::inset();
}

QColor primaryText() {
    return QColor::fromRgbF(0.92F, 0.92F, 0.94F);
}

QColor material() {
    QColor colour = WorkspaceStyle::panel();
    colour.setAlphaF(0.94F);
    return colour;
}

// The workspace's hairline is fainter than a separator: twice its opacity stands for a full one.
QColor separator(double opacity) {
    QColor colour = WorkspaceStyle::border();
    colour.setAlphaF(std::min(colour.alphaF() * 2 * static_cast<float>(opacity), 1.0F));
    return colour;
}

} // namespace sorvane::ChartColours
