#pragma once
// The Junk summary's small bar chart of the caches' size at each saved scan: bars from zero, oldest
// left, the newest scan in orange and the others gray; no axes. Scans whose times read the same share
// one bar.

#include <QWidget>
#include <sorvane/views/overview/JunkModel.h>
#include <vector>

namespace sorvane {

class CacheHistoryChart final : public QWidget {
    Q_OBJECT

public:
    explicit CacheHistoryChart(QWidget* parent = nullptr);

    void setBars(std::vector<JunkModel::HistoryBar> bars);
    [[nodiscard]] const std::vector<JunkModel::HistoryBar>& bars() const noexcept { return bars_; }
    // Where bar `index` is drawn, whole (all its stacked scans).
    [[nodiscard]] QRectF barRect(std::size_t index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::vector<JunkModel::HistoryBar> bars_;
};

} // namespace sorvane
