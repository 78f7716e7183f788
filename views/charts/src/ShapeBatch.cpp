/*
 * Keeps one path for each distinct colour and another of all outlines, so the number of paint
 * calls grows with the colours, not the shapes.
 */
#include "ShapeBatch.h"

#include <QPainter>

namespace sorvane {

void ShapeBatch::add(const QColor& colour, const QPainterPath& shape) {
    // The current size is the index the new fill is about to take, so this comes before the
    // emplace_back.
    const auto [found, added] = indexOf_.try_emplace(colour.rgba64(), fills_.size());
    if (added) {
        fills_.emplace_back(colour, QPainterPath{});
        fills_.back().second.setFillRule(Qt::WindingFill);
    }
    fills_[found->second].second.addPath(shape);
    outlines_.addPath(shape);
}

void ShapeBatch::paint(QPainter& painter, const QPen& outline) const {
    painter.setPen(Qt::NoPen);
    for (const auto& [colour, shapes] : fills_) {
        painter.fillPath(shapes, colour);
    }
    painter.strokePath(outlines_, outline);
}

} // namespace sorvane
