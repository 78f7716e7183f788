#include <QPainter>
#include <sorvane/app/BusySpinner.h>

namespace sorvane {
namespace {

constexpr int ticks = 12;
constexpr int side = 14;
constexpr int interval = 80;

} // namespace

BusySpinner::BusySpinner(QColor color, QWidget* parent)
    : QWidget(parent)
    , color_(std::move(color)) {
    setObjectName(QStringLiteral("busySpinner"));
    setAccessibleName(QStringLiteral("In progress"));
    setFixedSize(side, side);
    timer_.setInterval(interval);
    connect(&timer_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % ticks;
        update();
    });
}

void BusySpinner::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const double radius = side / 2.0;
    for (int tick = 0; tick < ticks; ++tick) {
        // The leading tick is solid; the ones behind it fade.
        QColor shade = color_;
        shade.setAlphaF(static_cast<float>(1.0 - 0.75 * ((step_ - tick + ticks) % ticks) / ticks));
        painter.setPen(QPen(shade, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
        painter.rotate(360.0 / ticks);
    }
}

void BusySpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    timer_.start();
}

void BusySpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer_.stop();
}

} // namespace sorvane
