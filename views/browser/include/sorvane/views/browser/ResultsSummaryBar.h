#pragma once
// The results browser's summary bar: the mode picker over a scrolling row of scan figures.

#include <QWidget>
#include <sorvane/views/browser/ResultsMode.h>
#include <sorvane/views/browser/SummaryFigures.h>
#include <vector>

class QButtonGroup;
class QHBoxLayout;

namespace sorvane {

class ResultsSummaryBar final : public QWidget {
    Q_OBJECT

public:
    explicit ResultsSummaryBar(ResultsMode initial, QWidget* parent = nullptr);

    void setFigures(const std::vector<SummaryFigure>& figures);
    // Shows `mode` as chosen, without reporting it back.
    void setMode(ResultsMode mode);

Q_SIGNALS:
    void modeChosen(ResultsMode mode);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QButtonGroup* modes_;
    QHBoxLayout* figureRow_;
    std::vector<SummaryFigure> shown_;
};

} // namespace sorvane
