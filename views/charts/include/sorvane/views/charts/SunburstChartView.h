#pragma once
// The sunburst of the root and four levels below it: rings of sectors, each in its node's category
// colour and fading outwards, around a disc that names the root. Hover card, click to choose and the
// context menu as in the treemap. Holds no reference to the store.

// ChartCanvas.h first: it opens with Qt's headers, which moc must read before any standard one.
#include <sorvane/views/charts/ChartCanvas.h>
#include <sorvane/core/SunburstSegment.h>
#include <sorvane/views/charts/SunburstGeometry.h>
#include <vector>

namespace sorvane {

class SunburstChartView final : public ChartCanvas {
    Q_OBJECT

public:
    explicit SunburstChartView(QWidget* parent = nullptr);

    // The segments and rings of the current root and size, laid out if need be.
    [[nodiscard]] const std::vector<SunburstSegment>& segments();
    [[nodiscard]] const SunburstGeometry& geometry();
    // The line under the root's name: its size, and " loaded" while it is incomplete.
    [[nodiscard]] static QString centreDetail(const TreeNode& root);

protected:
    void layOut(QSizeF size) override;
    void paintChart(QPainter& painter) const override;
    [[nodiscard]] const TreeNode* nodeAt(QPointF point) const override;

private:
    void paintCentreLabel(QPainter& painter) const;

    std::vector<SunburstSegment> segments_;
    SunburstGeometry geometry_;
};

} // namespace sorvane
