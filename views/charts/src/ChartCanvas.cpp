/*
 * Shows a chart from a cached picture and turns pointer events into a hovered node with its card,
 * a selection or a context menu. A new root or size makes the layout and picture stale; both are
 * rebuilt lazily, through ensureLayout and renderPicture, and paintEvent copies the picture to the
 * widget with the card on top. The derived chart supplies layOut, paintChart and nodeAt. Since
 * hovered_ points into the layout or the root, it must be dropped or looked up again whenever
 * either is replaced.
 */
#include <sorvane/views/charts/ChartCanvas.h>

#include "ChartColours.h"

#include <sorvane/views/charts/ChartMenu.h>
#include <sorvane/views/charts/HoverCardPlacement.h>

#include <QContextMenuEvent>
#include <QEasingCurve>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace sorvane {
namespace {

constexpr int resizeRestMs = 80;
constexpr int transitionMs = 220;
constexpr double transitionScale = 0.985;

// Children are compared by shared storage, not by content, so the check costs the same for a tree
// of any size. An equal list held in other storage counts as a change.
bool sameTree(const TreeNode& a, const TreeNode& b) {
    const bool sameChildren = a.children.has_value() == b.children.has_value() &&
                              (!a.children || a.children->sharesStorageWith(*b.children));
    return sameChildren && a.path == b.path && a.name == b.name && a.size == b.size &&
           a.isComplete == b.isComplete && a.kind == b.kind && a.category == b.category;
}

// Draws `picture` over the whole widget, scaled about the centre and faded.
void drawScaled(QPainter& painter, const QPixmap& picture, QSizeF widget, double scale, double opacity) {
    painter.save();
    painter.setOpacity(opacity);
    // Moving the origin to the centre and back keeps the centre in place: at scale 0.985 the left
    // edge of a 200 wide widget lands at 1.5.
    painter.translate(widget.width() / 2, widget.height() / 2);
    painter.scale(scale, scale);
    painter.translate(-widget.width() / 2, -widget.height() / 2);
    painter.drawPixmap(QRectF{QPointF{0, 0}, widget}, picture, QRectF{picture.rect()});
    painter.restore();
}

} // namespace

ChartCanvas::ChartCanvas(QWidget* parent)
    : QWidget(parent) {
    // Without tracking, Qt sends moves only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    // Qt no longer erases the background, so paintEvent has to cover the whole dirty region
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Each resize restarts the countdown, so the repaint comes once the size has rested for 80 ms.
    resizePause_.setSingleShot(true);
    resizePause_.setInterval(resizeRestMs);
    connect(&resizePause_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    transition_.setDuration(transitionMs);
    transition_.setEasingCurve(QEasingCurve::InOutQuad);
    transition_.setStartValue(0.0);
    transition_.setEndValue(1.0);
    connect(&transition_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&transition_, &QVariantAnimation::finished, this, [this] { leaving_ = {}; });
}

void ChartCanvas::setRoot(const TreeNode& root) {
    if (sameTree(root, root_)) {
        return;
    }
    // Has to be worked out before root_ is overwritten.
    const bool newFocus = root.id() != root_.id();
    // The hovered node lives in the old layout: drop it before the root it points into goes.
    const bool wasHovered = hovered_ != nullptr;
    hover(nullptr, hoverLocation_);
    root_ = root;
    // The size may be unchanged, so only an empty value makes ensureLayout run again.
    laidOutSize_.reset();
    if (newFocus && isVisible() && !picture_.isNull()) {
        leaving_ = picture_;
        // start() does nothing on a running animation; stopping first makes the fade begin again
        // at 0.
        transition_.stop();
        transition_.start();
    }
    pictureCurrent_ = false;
    // A new value of the same folder (a scan going on) keeps the card under a pointer that stays.
    if (!newFocus && wasHovered) {
        ensureLayout();
        hover(nodeAt(hoverLocation_), hoverLocation_);
    }
    update();
}

void ChartCanvas::setOnSelect(std::function<void(const TreeNode&)> onSelect) {
    onSelect_ = std::move(onSelect);
}

// Has to run before nodeAt or a drawing uses the layout. An empty laidOutSize_ equals no size, so
// the first call and the first one after a new root both lay out.
void ChartCanvas::ensureLayout() {
    if (laidOutSize_ == size()) {
        return;
    }
    const bool wasHovered = hovered_ != nullptr;
    hovered_ = nullptr; // it pointed into the old layout
    laidOutSize_ = size();
    layOut(QSizeF{size()});
    if (wasHovered) {
        hovered_ = nodeAt(hoverLocation_);
        // The card is made anew because both the node and the width it was fitted to may have
        // changed.
        card_.reset();
        if (hovered_ != nullptr) {
            card_.emplace(*hovered_, width());
        }
    }
}

QRectF ChartCanvas::hoverCardRect() const {
    if (!card_) {
        return {};
    }
    // The placement works with fixed half sizes of 130 and 66, not the card's own: a pointer at
    // (100, 100) in a 600 by 400 chart gives the centre (244, 180).
    const QPointF centre = HoverCardPlacement::centre(hoverLocation_, QSizeF{size()});
    QRectF rect{QPointF{0, 0}, card_->size()};
    rect.moveCenter(centre);
    return rect;
}

QRect ChartCanvas::cardDirtyRect() const {
    if (!card_) {
        return {};
    }
    // Rounded outwards, so that partly covered pixels at the shadow's edge are repainted too.
    return hoverCardRect().marginsAdded(ChartHoverTooltip::shadowMargins()).toAlignedRect();
}

void ChartCanvas::hover(const TreeNode* node, QPointF location) {
    // Taken before the card or its location changes; otherwise the old place would not be
    // repainted and the card would leave a trail.
    const QRect before = cardDirtyRect();
    const bool sameNode = node == hovered_;
    hovered_ = node;
    hoverLocation_ = location;
    if (!sameNode) {
        card_.reset();
        if (node != nullptr) {
            card_.emplace(*node, width());
        }
    }
    const QRect after = cardDirtyRect();
    if (before != after) {
        // Two separate rectangles, so the pixels between the old and new places need no copying.
        update(QRegion{before} | QRegion{after});
    }
}

void ChartCanvas::renderPicture() {
    ensureLayout();
    const double ratio = devicePixelRatioF();
    // Sized in device pixels: 300 by 200 at ratio 1.5 gives 450 by 300. Setting the ratio on the
    // pixmap lets paintChart go on working in widget coordinates.
    picture_ = QPixmap{(QSizeF{size()} * ratio).toSize()};
    picture_.setDevicePixelRatio(ratio);
    picture_.fill(ChartColours::background());
    QPainter painter{&picture_};
    paintChart(painter);
    pictureCurrent_ = true;
}

void ChartCanvas::paintEvent(QPaintEvent* event) {
    if (!pictureCurrent_) {
        // While the size keeps changing, the old picture is stretched instead of redrawn at each
        // step. After a new root that is not laid out yet, laidOutSize_ is empty and the picture
        // is drawn at once.
        const bool resizing = resizePause_.isActive() && !picture_.isNull() && laidOutSize_.has_value();
        if (!resizing) {
            renderPicture();
        }
    }
    QPainter painter{this};
    // Tested before the transition, which draws both pictures only when the current one matches
    // the widget's size.
    if (picture_.isNull() || picture_.deviceIndependentSize() != QSizeF{size()}) {
        painter.fillRect(rect(), ChartColours::background());
        if (!picture_.isNull()) {
            painter.drawPixmap(QRectF{rect()}, picture_, QRectF{picture_.rect()});
        }
    } else if (transition_.state() == QAbstractAnimation::Running && !leaving_.isNull()) {
        // Halfway, both pictures are at scale 0.9925 and opacity 0.5: the old one shrinks as the
        // new one grows to full size.
        const double progress = transition_.currentValue().toDouble();
        painter.fillRect(rect(), ChartColours::background());
        drawScaled(painter, leaving_, QSizeF{size()}, 1 - (1 - transitionScale) * progress, 1 - progress);
        drawScaled(painter, picture_, QSizeF{size()}, transitionScale + (1 - transitionScale) * progress,
                   progress);
    } else {
        // Only what changed is copied back: a hover repaints the card's old and new places.
        const double ratio = picture_.devicePixelRatio();
        for (const QRect& dirty : event->region()) {
            painter.drawPixmap(QRectF{dirty}, picture_,
                               QRectF{QPointF{dirty.topLeft()} * ratio, QSizeF{dirty.size()} * ratio});
        }
    }
    // The card is kept out of picture_, so moving it never needs the chart drawn again.
    if (card_) {
        card_->paint(painter, hoverCardRect().topLeft());
    }
}

void ChartCanvas::resizeEvent(QResizeEvent*) {
    pictureCurrent_ = false;
    // Laid out again lazily: by the first hit test, or by the paint once the size has rested.
    resizePause_.start();
}

void ChartCanvas::mouseMoveEvent(QMouseEvent* event) {
    ensureLayout();
    hover(nodeAt(event->position()), event->position());
}

void ChartCanvas::mousePressEvent(QMouseEvent* event) {
    // A press of another button clears the flag, so a right press during a left one cancels the
    // selection.
    pressed_ = event->button() == Qt::LeftButton;
}

void ChartCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_ || event->button() != Qt::LeftButton) {
        return;
    }
    pressed_ = false;
    // Where the press started does not matter: the node under the release is chosen.
    ensureLayout();
    const TreeNode* chosen = nodeAt(event->position());
    if (chosen != nullptr && onSelect_) {
        const TreeNode node = *chosen; // the host may replace the root, and the layout with it
        onSelect_(node);
    }
}

void ChartCanvas::leaveEvent(QEvent*) {
    hover(nullptr, hoverLocation_);
}

void ChartCanvas::contextMenuEvent(QContextMenuEvent* event) {
    // A menu asked for by keyboard has no pointer position of its own, so the node already hovered
    // is kept, or else the root is used.
    if (event->reason() == QContextMenuEvent::Mouse) {
        ensureLayout();
        hover(nodeAt(event->pos()), event->pos());
    }
    const TreeNode& node = hovered_ != nullptr ? *hovered_ : root_;
    QMenu* menu = ChartMenu::make(node, root_, onSelect_, this);
    // popup() returns at once, so the menu has to delete itself when it closes. Its actions hold
    // their own copy of the node and do not depend on root_ staying the same.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace sorvane
