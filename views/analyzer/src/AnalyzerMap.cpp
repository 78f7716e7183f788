#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <sorvane/core/ChartLayout.h>
#include <sorvane/core/Format.h>
#include <sorvane/views/analyzer/AnalyzerColor.h>
#include <sorvane/views/analyzer/AnalyzerMap.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/UntrustedText.h>

namespace sorvane {
namespace {

constexpr double tileGap = 3;
constexpr double tileRadius = 6;
constexpr int textPadding = 10;

QRectF shapeOf(const QRectF& tile) {
    const double width = std::max(tile.width() - tileGap, 0.0);
    const double height = std::max(tile.height() - tileGap, 0.0);
    return {tile.center().x() - width / 2, tile.center().y() - height / 2, width, height};
}

} // namespace

AnalyzerMap::AnalyzerMap(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("analyzerMap"));
    setAccessibleName(QStringLiteral("Largest items map"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumHeight(160);
    AccessibleTiles::enable(*this);
}

void AnalyzerMap::setContent(TreeNode root, std::vector<AnalyzerItem> items,
                             std::optional<std::string> selectedID) {
    root_ = std::move(root);
    items_ = std::move(items);
    selectedID_ = std::move(selectedID);
    update();
}

bool AnalyzerMap::showsText(const QRectF& rect) {
    return rect.width() > 85 && rect.height() > 45;
}

std::vector<AnalyzerMap::Tile> AnalyzerMap::tiles() const {
    std::vector<Tile> shown;
    const ChartRect space{0, 0, static_cast<double>(width()), static_cast<double>(height())};
    for (const TreemapTile& tile : ChartLayout::treemapTiles(root_, space)) {
        const auto item = std::find_if(items_.begin(), items_.end(), [&](const AnalyzerItem& candidate) {
            return candidate.id == tile.node.path;
        });
        if (item != items_.end()) {
            shown.push_back({QRectF{tile.rect.x, tile.rect.y, tile.rect.width, tile.rect.height}, &*item});
        }
    }
    return shown;
}

const AnalyzerItem* AnalyzerMap::itemAt(QPointF point) const {
    for (const Tile& tile : tiles()) {
        if (tile.rect.contains(point)) {
            return tile.item;
        }
    }
    return nullptr;
}

void AnalyzerMap::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont titleFont = workspaceFont(12, QFont::Bold);
    const QFont sizeFont = workspaceFont(11);
    const QFontMetricsF titleMetrics{titleFont};
    const QFontMetricsF sizeMetrics{sizeFont};
    for (const Tile& tile : tiles()) {
        const QRectF shape = shapeOf(tile.rect);
        QPainterPath outline;
        outline.addRoundedRect(shape, tileRadius, tileRadius);
        painter.fillPath(outline, analyzerColor(tile.item->kind));
        if (selectedID_ == tile.item->id) {
            painter.setPen(QPen{Qt::white, 2});
            painter.drawPath(outline);
        }
        if (!showsText(tile.rect)) {
            continue;
        }
        const QRectF text = shape.adjusted(textPadding, textPadding, -textPadding, -textPadding);
        const double sizeTop = text.bottom() - sizeMetrics.height();
        const double titleTop = sizeTop - 2 - titleMetrics.height();
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(titleFont);
        painter.drawText(QRectF{text.left(), titleTop, text.width(), titleMetrics.height()},
                         Qt::AlignLeft | Qt::AlignVCenter,
                         titleMetrics.elidedText(qtText(tile.item->title), Qt::ElideMiddle, text.width()));
        painter.setFont(sizeFont);
        painter.drawText(QRectF{text.left(), sizeTop, text.width(), sizeMetrics.height()},
                         Qt::AlignLeft | Qt::AlignVCenter, qtText(formatByteCount(tile.item->size)));
    }
}

void AnalyzerMap::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (const AnalyzerItem* item = itemAt(event->position())) {
            Q_EMIT itemSelected(qtText(item->id));
        }
    }
    QWidget::mouseReleaseEvent(event);
}

int AnalyzerMap::accessibleTileCount() const {
    return static_cast<int>(tiles().size());
}

QString AnalyzerMap::accessibleTileName(int index) const {
    const AnalyzerItem& item = *tiles().at(static_cast<std::size_t>(index)).item;
    return qtName(item.title) + QStringLiteral(", ") + qtText(formatByteCount(item.size));
}

QRect AnalyzerMap::accessibleTileRect(int index) const {
    return shapeOf(tiles().at(static_cast<std::size_t>(index)).rect).toAlignedRect();
}

bool AnalyzerMap::accessibleTileSelected(int index) const {
    return selectedID_ == tiles().at(static_cast<std::size_t>(index)).item->id;
}

void AnalyzerMap::pressAccessibleTile(int index) {
    Q_EMIT itemSelected(qtText(tiles().at(static_cast<std::size_t>(index)).item->id));
}

bool AnalyzerMap::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const AnalyzerItem* item = itemAt(help->pos())) {
            QToolTip::showText(help->globalPos(),
                               UntrustedText::toolTip(qtText(item->title) + QStringLiteral(" \u00B7 ") +
                                                      qtText(formatByteCount(item->size))),
                               this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}

} // namespace sorvane
