#pragma once
// A small coloured tag: bold text in its colour on a capsule of the same colour, faint.

#include <QColor>
#include <QWidget>

namespace sorvane {

class WorkspaceBadge final : public QWidget {
    Q_OBJECT

public:
    WorkspaceBadge(QString title, QColor color, QWidget* parent = nullptr);

    void setTitle(QString title);
    [[nodiscard]] const QString& title() const noexcept { return title_; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    QColor color_;
};

} // namespace sorvane
