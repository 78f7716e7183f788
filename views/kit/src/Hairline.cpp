#include <QPainter>
#include <sorvane/views/kit/Hairline.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {

Hairline::Hairline(QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Hairline::paintEvent(QPaintEvent*) {
    QPainter{this}.fillRect(rect(), WorkspaceStyle::border());
}

} // namespace sorvane
