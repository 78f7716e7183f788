/*
 * Derives the charts' colours from the category visuals and the workspace style, mostly by
 * changing their alpha, and composes two colours into one so that a caller can paint an opaque
 * fill instead of a blended one.
 */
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
            // The enum's value is the index, so the values have to stay below the number of cases.
            table[static_cast<std::size_t>(each)] = CategoryVisuals::color(each);
        }
        return table;
    }();
    const auto index = static_cast<std::size_t>(category);
    // A value outside the table falls back to the colour of `other`.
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
    // A border alpha of 0.1 at opacity 0.6 gives 0.12; the cap keeps the result within the valid
    // range.
    colour.setAlphaF(std::min(colour.alphaF() * 2 * static_cast<float>(opacity), 1.0F));
    return colour;
}

QColor over(const QColor& top, const QColor& bottom) {
    const double topAlpha = top.alphaF();
    const double bottomAlpha = static_cast<double>(bottom.alphaF()) * (1 - topAlpha);
    const double alpha = topAlpha + bottomAlpha;
    // Two fully transparent colours would otherwise divide by zero below.
    if (alpha <= 0) {
        return Qt::transparent;
    }
    // Each channel is weighted by alpha: black at 0.24 over opaque white gives 0.76, opaque.
    const auto channel = [&](double t, double b) { return (t * topAlpha + b * bottomAlpha) / alpha; };
    return QColor::fromRgbF(static_cast<float>(channel(top.redF(), bottom.redF())),
                            static_cast<float>(channel(top.greenF(), bottom.greenF())),
                            static_cast<float>(channel(top.blueF(), bottom.blueF())),
                            static_cast<float>(alpha));
}

} // namespace sorvane::ChartColours
