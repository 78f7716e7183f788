#pragma once
// A horizontal bar of coloured parts (used and free space, categories), clipped to a capsule. The
// layout is a plain function so that its widths are tested without a window.

#include <QColor>
#include <QWidget>
#include <cstddef>
#include <utility>
#include <vector>

namespace sorvane {

struct StorageSegment {
    std::size_t index; // position in the values list
    double x;
    double width;

    friend bool operator==(const StorageSegment&, const StorageSegment&) = default;
};

// One segment per positive value, in list order, 1 apart; every position after the first reserves its
// gap even when it draws nothing, and the values are divided by their non-negative sum (at least 1).
[[nodiscard]] std::vector<StorageSegment> storageSegmentLayout(const std::vector<double>& values,
                                                               double width);

class StorageSegments final : public QWidget {
    Q_OBJECT

public:
    using Values = std::vector<std::pair<double, QColor>>;

    StorageSegments(Values values, int height, QWidget* parent = nullptr);

    void setValues(Values values);
    [[nodiscard]] const Values& values() const noexcept { return values_; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Values values_;
    int height_;
};

} // namespace sorvane
