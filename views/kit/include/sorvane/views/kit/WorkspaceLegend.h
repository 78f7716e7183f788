#pragma once
// One entry of a legend under a storage bar: a swatch, a muted title and, when given, a bold value.

#include <QColor>
#include <QWidget>

class QLabel;

namespace sorvane {

class WorkspaceLegend final : public QWidget {
    Q_OBJECT

public:
    WorkspaceLegend(const QString& title, const QString& value, QColor color, QWidget* parent = nullptr);

    void setValue(const QString& value);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString value() const;

private:
    QLabel* title_;
    QLabel* value_;
};

} // namespace sorvane
