#pragma once
// The card look of the screens: a panel-coloured rounded rectangle (radius 14) with a hairline
// outline; the content sits `padding` in from every edge. Put the content in `layout()`.

#include <QWidget>

namespace sorvane {

class WorkspaceCard final : public QWidget {
    Q_OBJECT

public:
    explicit WorkspaceCard(int padding, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace sorvane
