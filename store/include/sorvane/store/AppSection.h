#pragma once
// The eight sections of the main window, in the order the navigation shows them.

#include <cstddef>
#include <functional>
#include <sorvane/core/RawValueEnum.h>
#include <string>
#include <string_view>

namespace sorvane {

enum class AppSection { home, smartScan, junk, trash, oldLarge, downloads, duplicates, analyzer };

template <> struct RawValues<AppSection> {
    static constexpr std::array<std::pair<AppSection, std::string_view>, 8> table{{
        {AppSection::home, "home"},
        {AppSection::smartScan, "smartScan"},
        {AppSection::junk, "junk"},
        {AppSection::trash, "trash"},
        {AppSection::oldLarge, "oldLarge"},
        {AppSection::downloads, "downloads"},
        {AppSection::duplicates, "duplicates"},
        {AppSection::analyzer, "analyzer"},
    }};
};

// A section's identity is its raw value.
[[nodiscard]] constexpr std::string_view id(AppSection section) {
    return rawValue(section);
}

} // namespace sorvane

template <> struct std::hash<sorvane::AppSection> {
    std::size_t operator()(sorvane::AppSection section) const noexcept {
        return std::hash<std::string_view>{}(sorvane::rawValue(section));
    }
};
