#include "AnalyzerItemButton.h"

#include <QPainter>
#include <QPainterPath>
#include <sorvane/core/Format.h>
#include <sorvane/views/analyzer/AnalyzerColor.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/UntrustedText.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {

AnalyzerItemButton::AnalyzerItemButton(Look look, QWidget* parent)
    : QAbstractButton(parent)
    , look_(look) {
    setObjectName(look == Look::row ? QStringLiteral("analyzerListRow") : QStringLiteral("analyzerChip"));
    setCursor(Qt::PointingHandCursor);
    setFont(look == Look::row ? workspaceFont(TextStyle::body) : workspaceFont(10, QFont::Medium));
    setSizePolicy(look == Look::row ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void AnalyzerItemButton::setItem(const AnalyzerItem& item, bool selected) {
    QString title = qtName(item.title);
    QString size = qtText(formatByteCount(item.size));
    const QColor color = analyzerColor(item.kind);
    id_ = qtText(item.id);
    if (title == title_ && size == size_ && color == color_ && selected == selected_) {
        return;
    }
    const bool resized = look_ == Look::chip && (title != title_ || size != size_);
    title_ = std::move(title);
    size_ = std::move(size);
    color_ = color;
    selected_ = selected;
    setAccessibleName(title_ + QStringLiteral(", ") + size_);
    setToolTip(UntrustedText::toolTip(title_));
    if (resized) {
        updateGeometry();
    }
    update();
}

QSize AnalyzerItemButton::sizeHint() const {
    const QFontMetrics metrics{font()};
    if (look_ == Look::row) {
        return {200, metrics.height() + 24};
    }
    return {metrics.horizontalAdvance(title_) + metrics.horizontalAdvance(sizeText()) + 7 + 10 + 18,
            metrics.height() + 12};
}

void AnalyzerItemButton::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    painter.setRenderHint(QPainter::Antialiasing);
    if (look_ == Look::row) {
        paintRow(painter);
    } else {
        paintChip(painter);
    }
}

void AnalyzerItemButton::paintRow(QPainter& painter) const {
    const QRectF bounds{rect()};
    if (selected_) {
        QColor tint = WorkspaceStyle::blue();
        tint.setAlphaF(0.16F);
        painter.fillRect(bounds, tint);
    }
    const QRectF content = bounds.adjusted(12, 12, -12, -12);
    QPainterPath mark;
    mark.addRoundedRect(QRectF{content.left(), content.center().y() - 6, 12, 12}, 3, 3);
    painter.fillPath(mark, color_);
    QFont bold = font();
    bold.setBold(true);
    const double sizeWidth = QFontMetricsF{bold}.horizontalAdvance(size_);
    painter.setFont(bold);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(content, Qt::AlignRight | Qt::AlignVCenter, size_);
    painter.setFont(font());
    const QRectF titleRect{content.left() + 12 + 8, content.top(), content.width() - 20 - sizeWidth - 12,
                           content.height()};
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF{font()}.elidedText(title_, Qt::ElideMiddle, titleRect.width()));
}

void AnalyzerItemButton::paintChip(QPainter& painter) const {
    const QRectF bounds{rect()};
    const QFontMetricsF metrics{font()};
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    painter.fillPath(capsule, QColor::fromRgbF(1, 1, 1, 0.045F));
    const QRectF content = bounds.adjusted(9, 6, -9, -6);
    QPainterPath dot;
    dot.addEllipse(QRectF{content.left(), content.center().y() - 3.5, 7, 7});
    painter.fillPath(dot, color_);
    const QString size = sizeText();
    const double sizeWidth = metrics.horizontalAdvance(size);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(content, Qt::AlignRight | Qt::AlignVCenter, size);
    const QRectF titleRect{content.left() + 12, content.top(), content.width() - 12 - sizeWidth - 5,
                           content.height()};
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(title_, Qt::ElideMiddle, titleRect.width()));
}

} // namespace sorvane
