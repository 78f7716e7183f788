#pragma once
// A chart beside its inspector when the width allows both at their minimum widths, else the chart
// over the inspector. The arrangement follows every resize.

#include <QWidget>

class QSplitter;

namespace sorvane {

class AdaptiveChartSplit final : public QWidget {
    Q_OBJECT

public:
    static constexpr int chartMinimumWidth = 560;
    static constexpr int inspectorMinimumWidth = 300;
    static constexpr int inspectorIdealWidth = 360;
    static constexpr int chartMinimumHeight = 360;
    static constexpr int inspectorMinimumHeight = 220;
    static constexpr int inspectorIdealHeight = 280;
    static constexpr int inspectorMaximumHeight = 340;

    // Takes both widgets over.
    AdaptiveChartSplit(QWidget* chart, QWidget* inspector, QWidget* parent = nullptr);

    [[nodiscard]] bool isSideBySide() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool sideBySide);

    QSplitter* splitter_;
    QWidget* chart_;
    QWidget* inspector_;
};

} // namespace sorvane
