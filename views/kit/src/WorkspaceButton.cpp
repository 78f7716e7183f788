#include <QPainter>
#include <QPainterPath>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {

WorkspaceButton::WorkspaceButton(const QString& text, ButtonEmphasis emphasis, const QString& objectName,
                                 QWidget* parent)
    : QPushButton(text, parent)
    , emphasis_(emphasis) {
    setObjectName(objectName);
    setAccessibleName(QString{text}.remove(QLatin1Char('&')));
    setFont(workspaceFont(12, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

double WorkspaceButton::contentOpacity() const {
    return isDown() ? 0.7 : 1.0;
}

QMargins WorkspaceButton::padding() const {
    return emphasis_ == ButtonEmphasis::primary ? QMargins{20, 12, 20, 12} : QMargins{13, 7, 13, 7};
}

QSize WorkspaceButton::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    QSize content{metrics.horizontalAdvance(text()), metrics.height()};
    if (!icon().isNull()) {
        content.rwidth() += iconSize().width() + 6;
        content.setHeight(std::max(content.height(), iconSize().height()));
    }
    return content.grownBy(padding());
}

QSize WorkspaceButton::minimumSizeHint() const {
    return sizeHint();
}

void WorkspaceButton::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? contentOpacity() : 0.45);
    const bool primary = emphasis_ == ButtonEmphasis::primary;
    // Half a pixel in, so the 1-pixel outline is centred on the shape's edge and stays crisp.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(shape, WorkspaceStyle::buttonRadius, WorkspaceStyle::buttonRadius);
    painter.fillPath(path, primary ? WorkspaceStyle::blue() : QColor::fromRgbF(1.0F, 1.0F, 1.0F, 0.045F));
    if (!primary) {
        painter.setPen(QPen{WorkspaceStyle::border(), 1});
        painter.drawPath(path);
    }
    const QColor foreground = primary ? QColor{Qt::white} : palette().color(QPalette::ButtonText);
    QRect content = rect().marginsRemoved(padding());
    if (!icon().isNull()) {
        const QSize size = iconSize();
        const QFontMetrics metrics = fontMetrics();
        const int total = size.width() + 6 + metrics.horizontalAdvance(text());
        const int left = rect().center().x() - total / 2 + 1;
        icon().paint(&painter, QRect{QPoint{left, rect().center().y() - size.height() / 2 + 1}, size});
        content.setLeft(left + size.width() + 6);
        painter.setPen(foreground);
        painter.drawText(content, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
        return;
    }
    painter.setPen(foreground);
    painter.drawText(content, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

} // namespace sorvane
