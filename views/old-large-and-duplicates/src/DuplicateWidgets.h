#pragma once
// Small pieces the Duplicates screen's cards share: a plain-text label in one font and colour, and a
// panel filled with one colour in a rounded rectangle.

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane::DuplicateWidgets {

// Texts here may come from the disk (names, paths, error texts), so they are never read as markup.
inline QLabel* plainLabel(const QString& text, const QFont& font, const QColor& color) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    WorkspaceStyle::setTextColor(*label, color);
    return label;
}

class FilledPanel final : public QWidget {
public:
    FilledPanel(QColor fill, qreal radius, QWidget* parent = nullptr)
        : QWidget(parent)
        , fill_(fill)
        , radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter{this};
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF{rect()}, radius_, radius_);
        painter.fillPath(shape, fill_);
    }

private:
    QColor fill_;
    qreal radius_;
};

} // namespace sorvane::DuplicateWidgets
