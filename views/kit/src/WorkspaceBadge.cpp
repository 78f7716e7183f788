#include <QPainter>
#include <QPainterPath>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceBadge.h>

namespace sorvane {
namespace {
constexpr QMargins padding{9, 4, 9, 4};
}

WorkspaceBadge::WorkspaceBadge(QString title, QColor color, QWidget* parent)
    : QWidget(parent)
    , title_(std::move(title))
    , color_(color) {
    setFont(workspaceFont(11, QFont::Bold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(title_);
}

void WorkspaceBadge::setTitle(QString title) {
    title_ = std::move(title);
    setAccessibleName(title_);
    updateGeometry();
    update();
}

QSize WorkspaceBadge::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return QSize{metrics.horizontalAdvance(title_), metrics.height()}.grownBy(padding);
}

void WorkspaceBadge::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = color_;
    fill.setAlphaF(0.14F);
    QPainterPath capsule;
    const QRectF shape = rect();
    capsule.addRoundedRect(shape, shape.height() / 2, shape.height() / 2);
    painter.fillPath(capsule, fill);
    painter.setPen(color_);
    painter.drawText(rect().marginsRemoved(padding), Qt::AlignCenter, title_);
}

} // namespace sorvane
