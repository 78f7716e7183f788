#pragma once
// The treemap of the root's direct children: one rounded tile per child in its category's colour,
// named where the tile has room, with the hover card, click to choose and the context menu. Holds no
// reference to the store: the host passes the focus in and is told what was chosen.

// ChartCanvas.h first: it opens with Qt's headers, which moc must read before any standard one.
#include <sorvane/views/charts/ChartCanvas.h>
#include <sorvane/core/TreemapTile.h>
#include <vector>

namespace sorvane {

class TreemapChartView final : public ChartCanvas {
    Q_OBJECT

public:
    explicit TreemapChartView(QWidget* parent = nullptr);

    // The tiles of the current root and size, laid out if need be.
    [[nodiscard]] const std::vector<TreemapTile>& tiles();

protected:
    void layOut(QSizeF size) override;
    void paintChart(QPainter& painter) const override;
    [[nodiscard]] const TreeNode* nodeAt(QPointF point) const override;

private:
    void paintLabel(QPainter& painter, const TreemapTile& tile) const;

    std::vector<TreemapTile> tiles_;
};

} // namespace sorvane
