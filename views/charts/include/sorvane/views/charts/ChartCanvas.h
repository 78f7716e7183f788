#pragma once
// What the treemap and the sunburst share: the root and the choose callback, a picture of the chart
// painted once per root and size at the screen's pixel ratio, the hover card drawn on top of it, the
// click and the context menu. A subclass lays the chart out, paints it and hit-tests it from the same
// geometry.

#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <sorvane/core/TreeNode.h>
#include <sorvane/views/charts/ChartHoverTooltip.h>
#include <functional>
#include <optional>

namespace sorvane {

class ChartCanvas : public QWidget {
    Q_OBJECT

public:
    // The focus: the node the chart shows.
    void setRoot(const TreeNode& root);
    [[nodiscard]] const TreeNode& root() const noexcept { return root_; }
    // Called with the chosen node, by a click or "Focus Here"; the host decides what it focuses.
    void setOnSelect(std::function<void(const TreeNode&)> onSelect);

    // The node under the pointer, null when none; it lives in the current layout.
    [[nodiscard]] const TreeNode* hoveredNode() const noexcept { return hovered_; }
    [[nodiscard]] QPointF hoverLocation() const noexcept { return hoverLocation_; }
    // The hover card's place, empty while nothing is hovered.
    [[nodiscard]] QRectF hoverCardRect() const;

protected:
    explicit ChartCanvas(QWidget* parent);

    // The geometry of the root at `size`; called once per root and size, before any paint or hit test.
    virtual void layOut(QSizeF size) = 0;
    // Draws the laid-out chart, background included.
    virtual void paintChart(QPainter& painter) const = 0;
    // The node under `point` in the current layout, or null.
    [[nodiscard]] virtual const TreeNode* nodeAt(QPointF point) const = 0;

    // Brings the layout up to the current root and size.
    void ensureLayout();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void hover(const TreeNode* node, QPointF location);
    void renderPicture();
    [[nodiscard]] QRect cardDirtyRect() const;

    TreeNode root_;
    std::function<void(const TreeNode&)> onSelect_;

    std::optional<QSize> laidOutSize_; // none: the root changed since the last layout
    QPixmap picture_;
    bool pictureCurrent_ = false;
    // A resize lays out again only once the size has rested; until then the old picture is stretched.
    QTimer resizePause_;
    // A new focus cross-fades from the old picture with a slight zoom.
    QPixmap leaving_;
    QVariantAnimation transition_;

    const TreeNode* hovered_ = nullptr;
    QPointF hoverLocation_;
    std::optional<ChartHoverTooltip> card_;
    bool pressed_ = false;
};

} // namespace sorvane
