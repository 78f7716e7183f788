#include <QHBoxLayout>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/overview/CleanupCardButton.h>
#include <sorvane/views/overview/DashboardView.h>

#include "DashboardText.h"

namespace sorvane {

QWidget* DashboardView::cleanupCards() {
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("overview.cleanupCards"));
    auto* stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(10);
    heading->addWidget(
        dashboardText(QStringLiteral("Clean up"), workspaceFont(14, QFont::Bold), primaryText()));
    heading->addWidget(
        dashboardText(QStringLiteral("Everything goes to Trash first — review before removing"),
                      workspaceFont(12), WorkspaceStyle::muted()));
    heading->addStretch(1);
    stack->addLayout(heading);

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    for (const auto& card : DashboardModel::cleanupCards(store_.quickCategories(), homeScan().has_value())) {
        auto* button = new CleanupCardButton(card);
        connect(button, &QAbstractButton::clicked, &store_,
                [store = &store_, section = card.section] { store->navigate(section); });
        // Equal shares of the row, whatever each card's texts need.
        row->addWidget(button, 1);
    }
    stack->addLayout(row);
    return block;
}

} // namespace sorvane
