#pragma once
// A symbol drawn in one colour, as text beside it is: the theme's icon used as a mask. Kept once per
// symbol, size, colour and pixel ratio, because the charts draw the same few on every paint; as images,
// which may outlive the application object in the cache.

#include <QColor>
#include <QImage>
#include <string_view>

namespace sorvane::TintedSymbol {

[[nodiscard]] QImage image(std::string_view symbol, int size, const QColor& color, double devicePixelRatio);

} // namespace sorvane::TintedSymbol
