#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <sorvane/views/kit/WorkspaceCard.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {

WorkspaceCard::WorkspaceCard(int padding, QWidget* parent)
    : QWidget(parent) {
    auto* content = new QVBoxLayout(this);
    content->setContentsMargins(padding, padding, padding, padding);
}

QPainterPath WorkspaceCard::paintCard(QPainter& painter, const QRect& rect) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), WorkspaceStyle::cardRadius,
                        WorkspaceStyle::cardRadius);
    painter.fillPath(path, WorkspaceStyle::panel());
    painter.setPen(QPen{WorkspaceStyle::border(), 1});
    painter.drawPath(path);
    return path;
}

void WorkspaceCard::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    paintCard(painter, rect());
}

} // namespace sorvane
