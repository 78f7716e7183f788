#pragma once
// Where a chart puts its hover card: beside the pointer, kept inside the chart.

#include <QPointF>
#include <QSizeF>

namespace sorvane::HoverCardPlacement {

// The card's centre for the pointer at `pointer` in a chart of `chart` size. The card is placed as if
// it were 260 by 132, whatever its real size, 14 from the pointer and 8 from the chart's edges; where
// the chart is too small for both margins, the far edge's wins.
[[nodiscard]] QPointF centre(QPointF pointer, QSizeF chart);

} // namespace sorvane::HoverCardPlacement
