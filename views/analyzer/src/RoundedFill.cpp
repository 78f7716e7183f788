#include "RoundedFill.h"

#include <QPainter>
#include <QPainterPath>

namespace sorvane {

RoundedFill::RoundedFill(QColor color, double radius, QWidget* parent)
    : QWidget(parent)
    , color_(color)
    , radius_(radius) {}

void RoundedFill::setColor(QColor color) {
    color_ = color;
    update();
}

void RoundedFill::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = radius_ < 0 ? height() / 2.0 : radius_;
    QPainterPath shape;
    shape.addRoundedRect(QRectF{rect()}, radius, radius);
    painter.fillPath(shape, color_);
}

} // namespace sorvane
