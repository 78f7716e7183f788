/*
 * Puts both widgets in one splitter and flips its orientation as the width crosses a threshold.
 * The splitter's orientation is the only record of the arrangement, so the resize handler compares
 * against it and rearranges only on a change, which leaves a handle the user has dragged alone.
 */
#include <QResizeEvent>
#include <QSplitter>
#include <sorvane/views/browser/AdaptiveChartSplit.h>

namespace sorvane {

AdaptiveChartSplit::AdaptiveChartSplit(QWidget* chart, QWidget* inspector, QWidget* parent)
    : QWidget(parent)
    , splitter_(new QSplitter(Qt::Horizontal))
    , chart_(chart)
    , inspector_(inspector) {
    setObjectName(QStringLiteral("chartSplit"));
    // No layout: the split's minimum widths must not become this widget's, or it could never be
    // made narrow enough to stack.
    splitter_->setParent(this);
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(chart_);
    splitter_->addWidget(inspector_);
    splitter_->setStretchFactor(0, 1);
    // A starting state only; the first resize event stacks the pair if the width is too small.
    arrange(true);
}

bool AdaptiveChartSplit::isSideBySide() const {
    return splitter_->orientation() == Qt::Horizontal;
}

QSize AdaptiveChartSplit::sizeHint() const {
    return splitter_->sizeHint();
}

void AdaptiveChartSplit::arrange(bool sideBySide) {
    splitter_->setOrientation(sideBySide ? Qt::Horizontal : Qt::Vertical);
    if (sideBySide) {
        chart_->setMinimumSize(chartMinimumWidth, 0);
        inspector_->setMinimumSize(inspectorMinimumWidth, 0);
        // Lifts the 340 cap that the stacked arrangement sets.
        inspector_->setMaximumHeight(QWIDGETSIZE_MAX);
        // QSplitter treats these as proportions when their sum differs from its real width: at 900
        // wide they are 560 and 360, 20 too many.
        splitter_->setSizes(
            {std::max(chartMinimumWidth, width() - inspectorIdealWidth), inspectorIdealWidth});
    } else {
        chart_->setMinimumSize(0, chartMinimumHeight);
        inspector_->setMinimumSize(0, inspectorMinimumHeight);
        inspector_->setMaximumHeight(inspectorMaximumHeight);
        splitter_->setSizes(
            {std::max(chartMinimumHeight, height() - inspectorIdealHeight), inspectorIdealHeight});
    }
}

void AdaptiveChartSplit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    splitter_->setGeometry(rect());
    // With a 5 pixel handle the switch comes at 560 + 300 + 5 = 865.
    const bool fits =
        event->size().width() >= chartMinimumWidth + inspectorMinimumWidth + splitter_->handleWidth();
    if (fits != isSideBySide()) {
        arrange(fits);
    }
}

} // namespace sorvane
