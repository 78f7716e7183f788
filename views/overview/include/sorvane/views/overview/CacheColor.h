#pragma once
// The colour of an application's cache folder, from keywords in its name: one folder has one colour
// in the cache map, its list and the inspector's swatch.

#include <QColor>
#include <string_view>

namespace sorvane {

[[nodiscard]] QColor cacheColor(std::string_view folderName);

} // namespace sorvane
