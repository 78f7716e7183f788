#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/overview/RoundedPanel.h>

namespace sorvane {

RoundedPanel::RoundedPanel(QColor fill, int radius, int padding, QWidget* parent)
    : QWidget(parent)
    , fill_(std::move(fill))
    , radius_(radius) {
    auto* content = new QVBoxLayout(this);
    content->setContentsMargins(padding, padding, padding, padding);
}

RoundedPanel* RoundedPanel::symbolTile(std::string_view symbol, int side, int radius, int iconSize,
                                       const QColor& color) {
    auto* tile = new RoundedPanel(QColor{255, 255, 255, 13}, radius, 0);
    tile->setFixedSize(side, side);
    auto* icon = new QLabel;
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(tintedSymbol(symbol, iconSize, color, tile->devicePixelRatioF()));
    tile->layout()->addWidget(icon);
    return tile;
}

void RoundedPanel::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius_, radius_);
    painter.fillPath(path, fill_);
}

QPixmap tintedSymbol(std::string_view symbol, int size, const QColor& color, qreal ratio) {
    QPixmap pixmap = SymbolIcons::icon(symbol).pixmap(QSize{size, size}, ratio);
    QPainter painter{&pixmap};
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    return pixmap;
}

} // namespace sorvane
