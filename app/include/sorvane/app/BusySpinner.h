#pragma once
// A small indeterminate progress indicator: a ring of ticks that turns while the widget is shown.

#include <QTimer>
#include <QWidget>

namespace sorvane {

class BusySpinner final : public QWidget {
    Q_OBJECT

public:
    explicit BusySpinner(QColor color, QWidget* parent = nullptr);

    [[nodiscard]] bool isTurning() const noexcept { return timer_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor color_;
    QTimer timer_;
    int step_ = 0;
};

} // namespace sorvane
