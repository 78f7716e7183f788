#pragma once
// The card look of the screens: a panel-coloured rounded rectangle (radius 14) with a hairline
// outline; the content sits `padding` in from every edge. Put the content in `layout()`.

#include <QPainterPath>
#include <QWidget>

class QPainter;

namespace sorvane {

class WorkspaceCard final : public QWidget {
    Q_OBJECT

public:
    explicit WorkspaceCard(int padding, QWidget* parent = nullptr);

    // Paints the card's panel and outline over `rect`, for widgets that look like a card but are
    // something else (a button); returns the outline, for anything drawn on top of it.
    static QPainterPath paintCard(QPainter& painter, const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace sorvane
