#include <sorvane/views/charts/SunburstChartView.h>

#include "ChartColours.h"

#include <sorvane/core/ChartLayout.h>
#include <sorvane/core/Format.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <vector>

namespace sorvane {
namespace {

constexpr std::int64_t deepestRing = 5;
constexpr double centreFrameScale = 1.56;
constexpr double centreSpacing = 4;

} // namespace

SunburstChartView::SunburstChartView(QWidget* parent)
    : ChartCanvas(parent) {
    setObjectName(QStringLiteral("charts.sunburst"));
    setAccessibleName(QStringLiteral("Sunburst"));
}

const std::vector<SunburstSegment>& SunburstChartView::segments() {
    ensureLayout();
    return segments_;
}

const SunburstGeometry& SunburstChartView::geometry() {
    ensureLayout();
    return geometry_;
}

QString SunburstChartView::centreDetail(const TreeNode& root) {
    QString detail = qtText(formatByteCount(root.size));
    if (!root.isComplete) {
        detail += QStringLiteral(" loaded");
    }
    return detail;
}

void SunburstChartView::layOut(QSizeF size) {
    segments_ = ChartLayout::sunburstSegments(root(), deepestRing);
    geometry_ = SunburstGeometry::forSize(size);
}

void SunburstChartView::paintChart(QPainter& painter) const {
    // Sectors never overlap and lie on the chart's background, so each is filled in its colour composed
    // over that background: opaque fills cost the raster engine far less than blended ones. The
    // outlines follow in a second pass, so every edge shows whole, each in the outline's colour composed
    // over its own sector's: Qt's raster engine hands a translucent stroke's spans to its thread pool,
    // which costs several times the drawing, while an opaque one it writes in place.
    struct Sector {
        QPainterPath outline;
        QColor fill;
    };
    const QColor outlineColour = QColor::fromRgbF(0, 0, 0, 0.24F);
    std::vector<Sector> sectors;
    sectors.reserve(segments_.size());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const SunburstSegment& segment : segments_) {
        if (segment.depth < 2) {
            continue; // the root: the centre label stands in its place
        }
        Sector& sector = sectors.emplace_back(
            SunburstDrawing::annularSectorPath(geometry_.centre, geometry_.innerEdge(segment.depth),
                                               geometry_.outerEdge(segment.depth), segment.startAngle,
                                               segment.endAngle),
            ChartColours::over(
                ChartColours::category(segment.node.category, SunburstDrawing::fillOpacity(segment.depth)),
                ChartColours::background()));
        painter.setBrush(sector.fill);
        painter.drawPath(sector.outline);
    }
    painter.setBrush(Qt::NoBrush);
    for (const Sector& sector : sectors) {
        painter.setPen(QPen{ChartColours::over(outlineColour, sector.fill), 0.8});
        painter.drawPath(sector.outline);
    }
    paintCentreLabel(painter);
}

void SunburstChartView::paintCentreLabel(QPainter& painter) const {
    const double side = centreFrameScale * geometry_.centreRadius;
    QRectF frame{0, 0, side, side};
    frame.moveCenter(geometry_.centre);

    painter.setBrush(ChartColours::material());
    painter.setPen(QPen{ChartColours::separator(0.5), 1});
    painter.drawEllipse(frame);

    const QFont nameFont = workspaceFont(TextStyle::headline);
    const QFont detailFont = workspaceFont(TextStyle::caption);
    const double nameHeight = std::ceil(QFontMetricsF{nameFont}.height());
    const double detailHeight = std::ceil(QFontMetricsF{detailFont}.height());
    const double top = geometry_.centre.y() - (nameHeight + centreSpacing + detailHeight) / 2;
    constexpr auto flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;

    painter.setFont(nameFont);
    painter.setPen(ChartColours::primaryText());
    painter.drawText(QRectF{frame.left(), top, side, nameHeight}, flags,
                     QFontMetricsF{nameFont}.elidedText(qtName(root().name), Qt::ElideMiddle, side));
    painter.setFont(detailFont);
    painter.setPen(WorkspaceStyle::muted());
    painter.drawText(QRectF{frame.left(), top + nameHeight + centreSpacing, side, detailHeight}, flags,
                     QFontMetricsF{detailFont}.elidedText(centreDetail(root()), Qt::ElideRight, side));
}

const TreeNode* SunburstChartView::nodeAt(QPointF point) const {
    return geometry_.nodeAt(point, segments_, root());
}

} // namespace sorvane
