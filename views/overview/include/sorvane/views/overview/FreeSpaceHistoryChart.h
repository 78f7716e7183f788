#pragma once
// The Overview's free-space chart: the readings as a filled area under a line, in decimal gigabytes,
// with a dashed rule at 10 GB, dates below every 7 days and the gigabyte scale on the trailing edge.

#include <QWidget>
#include <sorvane/views/overview/DashboardModel.h>
#include <vector>

namespace sorvane {

class FreeSpaceHistoryChart final : public QWidget {
    Q_OBJECT

public:
    explicit FreeSpaceHistoryChart(std::vector<DashboardModel::ChartPoint> points, QWidget* parent = nullptr);

    [[nodiscard]] const std::vector<DashboardModel::ChartPoint>& points() const noexcept { return points_; }

    // The scale's steps: from 0 to at least the highest value and the rule, in 1, 2 or 5 times a
    // power of ten, about four of them.
    [[nodiscard]] static std::vector<double> gigabyteTicks(double highest);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<DashboardModel::ChartPoint> points_; // by date
};

} // namespace sorvane
