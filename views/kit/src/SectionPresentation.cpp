#include <sorvane/views/kit/SectionPresentation.h>

namespace sorvane::SectionPresentation {

std::string_view title(AppSection section) {
    switch (section) {
    case AppSection::home:
        return "Overview";
    case AppSection::smartScan:
        return "Smart Scan";
    case AppSection::junk:
        return "Junk";
    case AppSection::trash:
        return "Trash";
    case AppSection::oldLarge:
        return "Old & Large";
    case AppSection::downloads:
        return "Downloads";
    case AppSection::duplicates:
        return "Duplicates";
    case AppSection::analyzer:
        return "Analyzer";
    }
    return {};
}

std::string_view symbol(AppSection section) {
    switch (section) {
    case AppSection::home:
        return "house";
    case AppSection::smartScan:
        return "wand.and.sparkles";
    case AppSection::junk:
        return "sparkles";
    case AppSection::trash:
        return "trash";
    case AppSection::oldLarge:
        return "clock.badge.exclamationmark";
    case AppSection::downloads:
        return "arrow.down.circle";
    case AppSection::duplicates:
        return "square.on.square";
    case AppSection::analyzer:
        return "chart.pie";
    }
    return {};
}

} // namespace sorvane::SectionPresentation
