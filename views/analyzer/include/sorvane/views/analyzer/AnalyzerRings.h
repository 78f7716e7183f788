#pragma once
// The Analyzer's rings: one sector per item around a donut, in item order from 12 o'clock, with the
// scanned total in the middle. A click picks a point on the ring's cumulative size scale; the item
// whose slice holds it is reported, and a second click on the same point reports nothing new.

#include <QWidget>
#include <cstdint>
#include <optional>
#include <sorvane/views/analyzer/AnalyzerItem.h>
#include <string>
#include <vector>

namespace sorvane {

class AnalyzerRings final : public QWidget {
    Q_OBJECT

public:
    explicit AnalyzerRings(QWidget* parent = nullptr);

    // Also forgets the user's last point, so that the same point chooses again.
    void setContent(std::vector<AnalyzerItem> items, std::uint64_t total,
                    std::optional<std::string> selectedID);

    // The value of the cumulative size scale under `point`; none off the ring.
    [[nodiscard]] std::optional<double> valueAt(QPointF point) const;
    // Takes a new point of the scale as the user's choice, and reports its item when it has one.
    void choose(std::optional<double> value);
    // 1 for the chosen sector (or for all while nothing is chosen), else 0.65.
    [[nodiscard]] double sectorOpacity(const AnalyzerItem& item) const;

Q_SIGNALS:
    void itemSelected(const QString& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] double outerRadius() const;
    [[nodiscard]] double sizeSum() const;

    std::vector<AnalyzerItem> items_;
    std::uint64_t total_ = 0;
    std::optional<std::string> selectedID_;
    std::optional<double> angle_; // the user's last point on the scale
};

} // namespace sorvane
