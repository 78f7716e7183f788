#pragma once
// A rounded rectangle of one colour behind its children: swatches, the guidance box, the largest-item
// box, chips (a radius of half the height makes a capsule).

#include <QColor>
#include <QWidget>

namespace sorvane {

class RoundedFill final : public QWidget {
public:
    // A negative radius follows the height, for a capsule.
    RoundedFill(QColor color, double radius, QWidget* parent = nullptr);

    void setColor(QColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    double radius_;
};

} // namespace sorvane
