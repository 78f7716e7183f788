#pragma once
// One figure of the sidebar: its label, flexible space, then the value in the secondary colour. The
// value (and the label, for "Total"/"Loaded") changes in place as the store's figures move.

#include <QWidget>

class QLabel;

namespace sorvane {

class SidebarMetricRow final : public QWidget {
public:
    // Named "metric.<label>" after the label it starts with.
    explicit SidebarMetricRow(const QString& label, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setValue(const QString& value);

private:
    QLabel* label_;
    QLabel* value_;
};

} // namespace sorvane
