#pragma once
// The Junk screen's wide summary card: the caches' total and growth since the last scan, their size
// at each saved scan, why caches come back, and "Clean caches", which asks the screen to queue the
// folders the filter leaves visible.

#include <QWidget>
#include <cstdint>
#include <optional>
#include <sorvane/views/overview/JunkModel.h>
#include <vector>

class QLabel;

namespace sorvane {

class CacheHistoryChart;
class WorkspaceBadge;
class WorkspaceButton;

class JunkSummaryCard final : public QWidget {
    Q_OBJECT

public:
    explicit JunkSummaryCard(QWidget* parent = nullptr);

    void showFigures(std::uint64_t totalSize, std::optional<std::uint64_t> growth,
                     std::vector<JunkModel::HistoryBar> bars, std::size_t savedScans, bool canClean);

Q_SIGNALS:
    void cleanRequested();

private:
    QLabel* total_;
    WorkspaceBadge* growth_;
    CacheHistoryChart* chart_;
    QLabel* count_;
    WorkspaceButton* clean_;
};

} // namespace sorvane
