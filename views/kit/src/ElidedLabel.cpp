#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/UntrustedText.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

#include <cmath>

namespace sorvane {
namespace {

// A line break in a name would otherwise break the one-line layout.
QString oneLine(QString text) {
    text.replace(QLatin1Char('\n'), QChar(0x2424));
    text.replace(QLatin1Char('\r'), QChar(0x240D));
    return text;
}

} // namespace

ElidedLabel::ElidedLabel(QString text, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setText(std::move(text));
}

void ElidedLabel::setText(QString text) {
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    setToolTip(UntrustedText::toolTip(text_));
    setAccessibleName(text_);
    updateGeometry();
    update();
}

void ElidedLabel::setTextColor(QColor color) {
    WorkspaceStyle::setTextColor(*this, color);
}

void ElidedLabel::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(oneLine(text_), Qt::ElideMiddle, contentsRect().width());
}

QSize ElidedLabel::sizeHint() const {
    // Advances are fractional: the rounded whole-pixel width can be a little short, and eliding at
    // exactly that width would cut a text that fits.
    const auto textWidth =
        static_cast<int>(std::ceil(QFontMetricsF{font()}.horizontalAdvance(oneLine(text_))));
    const QMargins margins = contentsMargins();
    return {textWidth + 1 + margins.left() + margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right(), fontMetrics().height() + margins.top() + margins.bottom()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), static_cast<int>(alignment_), shownText());
}

void ElidedLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

} // namespace sorvane
