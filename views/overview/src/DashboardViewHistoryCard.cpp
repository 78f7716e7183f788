#include <QHBoxLayout>
#include <sorvane/core/Format.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/EmptyStateView.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceCard.h>
#include <sorvane/views/overview/DashboardView.h>
#include <sorvane/views/overview/FreeSpaceHistoryChart.h>

#include "DashboardText.h"

namespace sorvane {

QWidget* DashboardView::historyCard() {
    const Date now = std::chrono::system_clock::now();
    const auto window = DashboardModel::historyWindow(store_.freeSpaceHistory(), volume(), now);

    auto* card = new WorkspaceCard(22);
    card->setObjectName(QStringLiteral("overview.historyCard"));
    card->setFixedHeight(282 + 2 * 22);
    auto* stack = static_cast<QVBoxLayout*>(card->layout());
    stack->setSpacing(22);

    auto* header = new QHBoxLayout;
    header->addWidget(dashboardText(QStringLiteral("Free space · last 30 days"),
                                    workspaceFont(13, QFont::Bold), primaryText()));
    header->addStretch(1);
    if (window.lowestFree) {
        header->addWidget(dashboardText(QStringLiteral("Low ") + qtText(formatByteCount(*window.lowestFree)),
                                        workspaceFont(11), WorkspaceStyle::muted(),
                                        QStringLiteral("overview.historyLow")));
    }
    stack->addLayout(header);

    if (!window.showsChart()) {
        auto* placeholder =
            new EmptyStateView("chart.xyaxis.line", QStringLiteral("History builds over time"),
                               QStringLiteral("Daily free-space measurements will appear here."));
        placeholder->setObjectName(QStringLiteral("overview.historyPlaceholder"));
        placeholder->setFixedHeight(220);
        stack->addWidget(placeholder);
    } else {
        std::vector<DashboardModel::ChartPoint> points;
        for (const auto& snapshot : window.snapshots) {
            points.push_back(DashboardModel::chartPoint(snapshot, now));
        }
        auto* chart = new FreeSpaceHistoryChart(std::move(points));
        chart->setFixedHeight(200);
        stack->addWidget(chart);
        stack->addWidget(dashboardText(QStringLiteral("Free space in GB · dashed line: 10 GB"),
                                       workspaceFont(TextStyle::caption2), WorkspaceStyle::muted()));
    }
    stack->addStretch(1);
    return card;
}

} // namespace sorvane
