#pragma once
// The one colour of each kind of Analyzer item: the map's tiles, the rings' sectors, the inspector's
// swatch, the list, the summary bar and the chips all take it from here.

#include <QColor>
#include <sorvane/views/analyzer/AnalyzerItem.h>

namespace sorvane {

[[nodiscard]] QColor analyzerColor(AnalyzerItem::Kind kind);

} // namespace sorvane
