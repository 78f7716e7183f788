#pragma once
// A 1-pixel horizontal rule in the workspace's border colour, as under a toolbar or a header.

#include <QWidget>

namespace sorvane {

class Hairline final : public QWidget {
    Q_OBJECT

public:
    explicit Hairline(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace sorvane
