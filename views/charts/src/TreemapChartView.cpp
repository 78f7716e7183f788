#include <sorvane/views/charts/TreemapChartView.h>

#include "ChartColours.h"
#include "TintedSymbol.h"

#include <sorvane/core/ChartLayout.h>
#include <sorvane/core/Format.h>
#include <sorvane/views/charts/TreemapGeometry.h>
#include <sorvane/views/kit/CategoryVisuals.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/Typography.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <tuple>
#include <unordered_map>
#include <algorithm>
#include <cmath>

namespace sorvane {
namespace {

constexpr double tileInset = 1;
constexpr double cornerRadius = 4;
constexpr double labelSpacing = 3;
constexpr double symbolSpacing = 5;
constexpr double roundedFrom = 16; // the shortest side of a tile drawn with rounded corners
constexpr int cornerSize = 5;      // the corner radius and a pixel of outline

int pixel(double coordinate) {
    return static_cast<int>(std::lround(coordinate));
}

// The top-left, top-right, bottom-left and bottom-right corners of a rounded tile of `fill` with its
// outline, over the chart's background: the quarters of one small rounded square.
const std::array<QImage, 4>& cornerSprites(const QColor& fill, const QColor& outline, double ratio) {
    static std::unordered_map<quint64, std::array<QImage, 4>> cache;
    static double cachedRatio = 0;
    if (ratio != cachedRatio) {
        cache.clear();
        cachedRatio = ratio;
    }
    auto [found, added] = cache.try_emplace(fill.rgba64());
    if (!added) {
        return found->second;
    }
    const int side = static_cast<int>(std::ceil(2 * cornerSize * ratio));
    QImage square{side, side, QImage::Format_ARGB32_Premultiplied};
    square.setDevicePixelRatio(ratio);
    square.fill(ChartColours::background());
    {
        QPainter painter{&square};
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(fill);
        painter.setPen(QPen{outline, 1});
        painter.drawRoundedRect(QRectF{0.5, 0.5, 2 * cornerSize - 1.0, 2 * cornerSize - 1.0}, cornerRadius,
                                cornerRadius);
    }
    const int half = side / 2;
    for (int index = 0; index < 4; ++index) {
        QImage quarter = square.copy((index % 2) * half, (index / 2) * half, half, half);
        quarter.setDevicePixelRatio(ratio);
        found->second[static_cast<std::size_t>(index)] = std::move(quarter);
    }
    return found->second;
}

} // namespace

TreemapChartView::TreemapChartView(QWidget* parent)
    : ChartCanvas(parent) {
    setObjectName(QStringLiteral("charts.treemap"));
    setAccessibleName(QStringLiteral("Treemap"));
}

const std::vector<TreemapTile>& TreemapChartView::tiles() {
    ensureLayout();
    return tiles_;
}

void TreemapChartView::layOut(QSizeF size) {
    tiles_ = ChartLayout::treemapTiles(root(), ChartRect{0, 0, size.width(), size.height()});
}

void TreemapChartView::paintChart(QPainter& painter) const {
    // Tiles are drawn on whole pixels in opaque colours (composed over the chart's background), which
    // the raster engine fills fastest; a rounded tile's corners are small pictures drawn once per
    // colour, antialiased along the curve.
    const QColor outline = QColor::fromRgbF(0, 0, 0, 0.32F);
    const double ratio = painter.device()->devicePixelRatioF();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const TreemapTile& tile : tiles_) {
        const QRectF rect =
            TreemapGeometry::tileRect(tile.rect).adjusted(tileInset, tileInset, -tileInset, -tileInset);
        const QRect pixels{QPoint{pixel(rect.left()), pixel(rect.top())},
                           QPoint{pixel(rect.right()) - 1, pixel(rect.bottom()) - 1}};
        if (!(rect.width() > 0 && rect.height() > 0) || pixels.isEmpty()) {
            continue; // too small to see
        }
        const QColor fill = ChartColours::over(
            ChartColours::category(tile.node.category, TreemapGeometry::fillOpacity(tile.depth)),
            ChartColours::background());
        painter.fillRect(pixels, ChartColours::over(outline, fill));
        painter.fillRect(pixels.adjusted(1, 1, -1, -1), fill);
        if (std::min(rect.width(), rect.height()) >= roundedFrom) {
            const auto& corners = cornerSprites(fill, outline, ratio);
            painter.drawImage(pixels.topLeft(), corners[0]);
            painter.drawImage(QPoint{pixels.right() + 1 - cornerSize, pixels.top()}, corners[1]);
            painter.drawImage(QPoint{pixels.left(), pixels.bottom() + 1 - cornerSize}, corners[2]);
            painter.drawImage(QPoint{pixels.right() + 1 - cornerSize, pixels.bottom() + 1 - cornerSize},
                              corners[3]);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing);
    for (const TreemapTile& tile : tiles_) {
        if (ChartLayout::shouldShowTreemapLabel(tile)) {
            paintLabel(painter, tile);
        }
    }
}

void TreemapChartView::paintLabel(QPainter& painter, const TreemapTile& tile) const {
    const QRectF box = TreemapGeometry::labelBox(tile.rect);
    const QFont nameFont = workspaceFont(typeSize(TextStyle::caption).pixelSize, QFont::DemiBold);
    const QFont detailFont = workspaceFont(TextStyle::caption2);
    const double nameHeight = std::ceil(QFontMetricsF{nameFont}.height());
    const double detailHeight = std::ceil(QFontMetricsF{detailFont}.height());
    const QString name =
        QFontMetricsF{nameFont}.elidedText(qtName(tile.node.name), Qt::ElideRight, box.width());
    const QString size = qtText(formatByteCount(tile.node.size));
    const std::string_view symbol = tile.node.kind == NodeKind::dir
                                        ? std::string_view{"folder"}
                                        : CategoryVisuals::iconName(tile.node.category);
    const int symbolSize = static_cast<int>(detailHeight);
    const double detailTop = box.bottom() - detailHeight;
    const double nameTop = detailTop - labelSpacing - nameHeight;
    constexpr auto flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

    const QRectF nameRect{box.left(), nameTop, box.width(), nameHeight};
    const QRectF sizeRect{box.left() + symbolSize + symbolSpacing, detailTop,
                          box.width() - symbolSize - symbolSpacing, detailHeight};
    const double ratio = painter.device()->devicePixelRatioF();
    // The shadow first, then the text: white, the detail row slightly dimmed.
    const QColor shadow = QColor::fromRgbF(0, 0, 0, 0.35F);
    const QColor white = Qt::white;
    QColor dimmed = white;
    dimmed.setAlphaF(0.86F);
    for (const auto& [offset, nameColour, detailColour] :
         {std::tuple{QPointF{0, 1}, shadow, shadow}, std::tuple{QPointF{0, 0}, white, dimmed}}) {
        painter.setFont(nameFont);
        painter.setPen(nameColour);
        painter.drawText(nameRect.translated(offset), flags, name);
        painter.drawImage(QPointF{box.left(), detailTop} + offset,
                          TintedSymbol::image(symbol, symbolSize, detailColour, ratio));
        painter.setFont(detailFont);
        painter.setPen(detailColour);
        painter.drawText(sizeRect.translated(offset), flags, size);
    }
}

const TreeNode* TreemapChartView::nodeAt(QPointF point) const {
    const TreemapTile* tile = TreemapGeometry::tileAt(point, tiles_);
    return tile != nullptr ? &tile->node : nullptr;
}

} // namespace sorvane
