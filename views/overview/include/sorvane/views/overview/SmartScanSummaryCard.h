#pragma once
// The Smart Scan summary: the selected size and categories on the left, the free space now and after
// the cleanup on the right, with its bar and legend.

#include <QWidget>
#include <sorvane/views/overview/SmartScanModel.h>

class QLabel;

namespace sorvane {

class StorageSegments;

class SmartScanSummaryCard final : public QWidget {
    Q_OBJECT

public:
    explicit SmartScanSummaryCard(QWidget* parent = nullptr);
    void showFigures(std::uint64_t selectedBytes, const SmartScanModel::SummaryFigures& figures);

private:
    QLabel* selectedSize_;
    QLabel* categoryCount_;
    QLabel* freeNow_;
    QLabel* freeAfter_;
    StorageSegments* bar_;
};

} // namespace sorvane
