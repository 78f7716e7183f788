#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <sorvane/core/Format.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/UntrustedText.h>
#include <sorvane/views/overview/CacheColor.h>
#include <sorvane/views/overview/CacheMapView.h>
#include <sorvane/views/overview/JunkModel.h>

namespace sorvane {
namespace {

constexpr double blockRadius = 5;
constexpr int textPadding = 10;

QRectF blockOf(const TreemapTile& tile) {
    const ChartRect block = JunkModel::blockRect(tile.rect);
    return QRectF{block.x, block.y, block.width, block.height};
}

QPainterPath blockPath(const TreemapTile& tile) {
    QPainterPath path;
    path.addRoundedRect(blockOf(tile), blockRadius, blockRadius);
    return path;
}

} // namespace

CacheMapView::CacheMapView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("cacheMap"));
    setAccessibleName(QStringLiteral("Cache map"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(120, 120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    AccessibleTiles::enable(*this);
}

void CacheMapView::setFolders(const TreeNode& root, std::vector<TreeNode> nodes,
                              std::optional<std::string> selectedPath) {
    root_ = root;
    nodes_ = std::move(nodes);
    selectedPath_ = std::move(selectedPath);
    layOut();
}

void CacheMapView::resizeEvent(QResizeEvent*) {
    layOut();
}

void CacheMapView::layOut() {
    tiles_ = JunkModel::mapTiles(root_, nodes_, width(), height());
    hovered_.reset();
    const auto outlined = std::ranges::find_if(
        tiles_, [&](const TreemapTile& tile) { return selectedPath_ && tile.node.path == *selectedPath_; });
    setAccessibleDescription(outlined != tiles_.end() ? qtName(JunkModel::blockAccessibleName(outlined->node))
                                                      : QString{});
    paintTiles();
    update();
}

void CacheMapView::paintTiles() {
    const qreal ratio = devicePixelRatioF();
    tilesPixmap_ = QPixmap{(QSizeF(size()) * ratio).toSize()};
    tilesPixmap_.setDevicePixelRatio(ratio);
    tilesPixmap_.fill(Qt::transparent);
    QPainter painter{&tilesPixmap_};
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont nameFont = workspaceFont(12, QFont::Bold);
    const QFont sizeFont = workspaceFont(11);
    const QColor text = palette().color(QPalette::WindowText);
    for (const TreemapTile& tile : tiles_) {
        const QPainterPath path = blockPath(tile);
        painter.fillPath(path, cacheColor(tile.node.name));
        if (selectedPath_ && tile.node.path == *selectedPath_) {
            painter.strokePath(path, QPen{Qt::white, 2});
        }
        if (!JunkModel::showsTileText(tile.rect)) {
            continue;
        }
        // The name and size sit at the bottom left, the name elided to the block's width.
        const QRectF inner = blockOf(tile).adjusted(textPadding, textPadding, -textPadding, -textPadding);
        const QFontMetricsF nameMetrics{nameFont};
        const QFontMetricsF sizeMetrics{sizeFont};
        painter.setPen(text);
        painter.setFont(sizeFont);
        const QRectF sizeLine{inner.left(), inner.bottom() - sizeMetrics.height(), inner.width(),
                              sizeMetrics.height()};
        painter.drawText(sizeLine, Qt::AlignLeft | Qt::AlignVCenter, qtText(formatByteCount(tile.node.size)));
        painter.setFont(nameFont);
        const QRectF nameLine{inner.left(), sizeLine.top() - 2 - nameMetrics.height(), inner.width(),
                              nameMetrics.height()};
        painter.drawText(nameLine, Qt::AlignLeft | Qt::AlignVCenter,
                         nameMetrics.elidedText(qtName(tile.node.name), Qt::ElideMiddle, inner.width()));
    }
}

void CacheMapView::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    painter.drawPixmap(0, 0, tilesPixmap_);
    if (hovered_) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(blockPath(tiles_[*hovered_]), QColor{255, 255, 255, 28});
    }
    if (hasFocus()) {
        painter.setPen(QPen{palette().color(QPalette::Highlight), 1, Qt::DotLine});
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

std::optional<std::size_t> CacheMapView::tileAt(QPointF point) const {
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        if (blockOf(tiles_[i]).contains(point)) {
            return i;
        }
    }
    return std::nullopt;
}

void CacheMapView::setHovered(std::optional<std::size_t> index) {
    if (hovered_ != index) {
        hovered_ = index;
        update();
    }
}

void CacheMapView::mouseMoveEvent(QMouseEvent* event) {
    setHovered(tileAt(event->position()));
}

void CacheMapView::leaveEvent(QEvent*) {
    setHovered(std::nullopt);
}

void CacheMapView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (const auto index = tileAt(event->position())) {
        Q_EMIT folderClicked(tiles_[*index].node);
    }
}

std::optional<std::size_t> CacheMapView::neighbour(int step) const {
    const auto count = static_cast<std::ptrdiff_t>(tiles_.size());
    const auto current = std::ranges::find_if(
        tiles_, [&](const TreemapTile& tile) { return selectedPath_ && tile.node.path == *selectedPath_; });
    std::ptrdiff_t index = current != tiles_.end() ? current - tiles_.begin() : -step;
    for (index += step; index >= 0 && index < count; index += step) {
        if (!tiles_[static_cast<std::size_t>(index)].node.isGathered()) {
            return static_cast<std::size_t>(index);
        }
    }
    return std::nullopt;
}

void CacheMapView::keyPressEvent(QKeyEvent* event) {
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        step = 1;
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        step = -1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (const auto index = neighbour(step)) {
        Q_EMIT folderClicked(tiles_[*index].node);
    }
}

int CacheMapView::accessibleTileCount() const {
    return static_cast<int>(tiles_.size());
}

QString CacheMapView::accessibleTileName(int index) const {
    return qtName(JunkModel::blockAccessibleName(tiles_.at(static_cast<std::size_t>(index)).node));
}

QRect CacheMapView::accessibleTileRect(int index) const {
    return blockOf(tiles_.at(static_cast<std::size_t>(index))).toAlignedRect();
}

bool CacheMapView::accessibleTileSelected(int index) const {
    return selectedPath_ == tiles_.at(static_cast<std::size_t>(index)).node.path;
}

void CacheMapView::pressAccessibleTile(int index) {
    Q_EMIT folderClicked(tiles_.at(static_cast<std::size_t>(index)).node);
}

bool CacheMapView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto index = tileAt(help->pos())) {
            QToolTip::showText(help->globalPos(),
                               UntrustedText::toolTip(qtName(JunkModel::blockHelp(tiles_[*index].node))),
                               this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}

} // namespace sorvane
