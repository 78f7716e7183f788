/*
 * Draws a rounded, tinted square with a short label in its centre. The widget has a fixed size and
 * holds one badge; setting a different badge schedules a repaint, and `paintEvent` hands the
 * stored one to `paint`, which takes all it draws from its arguments.
 */
#include <QPainter>
#include <QPainterPath>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceStyle.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateBadge.h>

namespace sorvane {

DuplicateBadge::DuplicateBadge(int edge, QWidget* parent)
    : QWidget(parent)
    , edge_(edge) {
    setFixedSize(edge, edge);
}

void DuplicateBadge::setBadge(DuplicateFinderModel::Badge badge) {
    // Compared before the move, so setting the badge already shown costs no repaint.
    if (badge != badge_) {
        badge_ = std::move(badge);
        update();
    }
}

QColor DuplicateBadge::tintColor(DuplicateFinderModel::BadgeTint tint) {
    switch (tint) {
    case DuplicateFinderModel::BadgeTint::pdf:
        return QColor::fromRgbF(0.72F, 0.26F, 0.23F);
    case DuplicateFinderModel::BadgeTint::purple:
        return QColor{191, 90, 242}; // the desktop's dark-mode purple
    case DuplicateFinderModel::BadgeTint::blue:
        // Blue shares the return below the switch, which also gives a value outside the
        // enumeration a colour.
        break;
    }
    return WorkspaceStyle::blue();
}

void DuplicateBadge::paint(QPainter& painter, const QRectF& square, const DuplicateFinderModel::Badge& badge,
                           const QColor& foreground) {
    // The painter belongs to the caller, so the hint, pen and font set here are undone by the
    // matching `restore`.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(square, 10, 10);
    painter.fillPath(shape, tintColor(badge.tint));
    painter.setPen(foreground);
    painter.setFont(workspaceFont(10, QFont::Black));
    painter.drawText(square, Qt::AlignCenter, qtText(badge.label));
    painter.restore();
}

void DuplicateBadge::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    paint(painter, QRectF{rect()}, badge_, palette().color(QPalette::WindowText));
}

} // namespace sorvane
