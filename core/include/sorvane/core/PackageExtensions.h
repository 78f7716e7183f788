#pragma once
// Folders with these lower-cased extensions are packages: shown and moved as one item, never entered.

#include <algorithm>
#include <array>
#include <string_view>

namespace sorvane {

inline constexpr std::array<std::string_view, 11> packageExtensions{
    "app",         "bundle",     "framework",     "plugin",       "appex", "xcodeproj",
    "xcworkspace", "playground", "photoslibrary", "sparsebundle", "rtfd"};

[[nodiscard]] constexpr bool isPackageExtension(std::string_view lowerCasedExtension) {
    return std::ranges::find(packageExtensions, lowerCasedExtension) != packageExtensions.end();
}

} // namespace sorvane
