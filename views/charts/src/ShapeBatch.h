#pragma once
// Shapes gathered by colour and painted in one fill per colour and one stroke for all outlines. Qt's
// raster engine hands every large fill to its thread pool, so a chart of thousands of shapes costs a
// few hand-overs instead of thousands. Shapes must not overlap: within one colour they are united.

#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <unordered_map>
#include <utility>
#include <vector>

class QPainter;

namespace sorvane {

class ShapeBatch {
public:
    // A shape filled in `colour` and outlined.
    void add(const QColor& colour, const QPainterPath& shape);

    // The fills in the order their colours first came, then the outlines on top.
    void paint(QPainter& painter, const QPen& outline) const;

private:
    std::unordered_map<quint64, std::size_t> indexOf_;
    std::vector<std::pair<QColor, QPainterPath>> fills_;
    QPainterPath outlines_;
};

} // namespace sorvane
