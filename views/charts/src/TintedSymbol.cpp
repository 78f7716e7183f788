/*
 * Renders a symbol in a single colour and caches the image, so repeated paints of the same card
 * skip the rendering and tinting.
 */
#include "TintedSymbol.h"

#include <sorvane/views/kit/SymbolIcons.h>

#include <QHash>
#include <QPainter>
#include <QString>

namespace sorvane::TintedSymbol {

QImage image(std::string_view symbol, int size, const QColor& color, double devicePixelRatio) {
    static QHash<QString, QImage> cache;
    // Whatever changes the pixels has to be in the key: symbol, size, colour with alpha, and pixel
    // ratio.
    const QString key = QString::fromLatin1(symbol.data(), static_cast<qsizetype>(symbol.size())) +
                        QLatin1Char('/') + QString::number(size) + QLatin1Char('/') +
                        QString::number(color.rgba()) + QLatin1Char('/') + QString::number(devicePixelRatio);
    if (const auto found = cache.constFind(key); found != cache.constEnd()) {
        return *found;
    }
    QImage tinted = SymbolIcons::icon(symbol)
                        .pixmap(QSize{size, size}, devicePixelRatio)
                        .toImage()
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A painter cannot draw on a null image; it is cached as it is.
    if (!tinted.isNull()) {
        QPainter painter{&tinted};
        // SourceIn replaces the colour but keeps the symbol's own alpha, and so its shape and soft
        // edges.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF{QPointF{0, 0}, tinted.deviceIndependentSize()}, color);
    }
    cache.insert(key, tinted);
    return tinted;
}

} // namespace sorvane::TintedSymbol
