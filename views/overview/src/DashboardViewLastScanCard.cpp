#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <sorvane/core/Format.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/RelativeTimeTicker.h>
#include <sorvane/views/kit/DateFormat.h>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceBadge.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceCard.h>
#include <sorvane/views/overview/DashboardView.h>
#include <sorvane/views/overview/RoundedPanel.h>

#include "DashboardText.h"

namespace sorvane {

QWidget* DashboardView::scanMetric(const QString& title, const QString& value, const char* name) {
    auto* tile = new RoundedPanel(WorkspaceStyle::inset(), 9, 12);
    tile->setObjectName(QStringLiteral("overview.metric.") + QLatin1String(name));
    auto* stack = static_cast<QVBoxLayout*>(tile->layout());
    stack->setSpacing(4);
    stack->addWidget(dashboardText(title, workspaceFont(10), WorkspaceStyle::muted()));
    auto* shown = new ElidedLabel(value);
    shown->setObjectName(QStringLiteral("value"));
    shown->setFont(workspaceFont(14, QFont::Bold));
    stack->addWidget(shown);
    return tile;
}

QWidget* DashboardView::lastScanCard() {
    const auto home = homeScan();
    auto* card = new WorkspaceCard(22);
    card->setObjectName(QStringLiteral("overview.lastScanCard"));
    card->setFixedSize(340, 282 + 2 * 22);
    auto* stack = static_cast<QVBoxLayout*>(card->layout());
    stack->setSpacing(20);

    auto* header = new QHBoxLayout;
    header->addWidget(
        dashboardText(QStringLiteral("Last scan"), workspaceFont(13, QFont::Bold), primaryText()));
    header->addStretch(1);
    if (home) {
        auto* age = new WorkspaceBadge(QString{}, WorkspaceStyle::orange());
        RelativeTimeTicker::shared().keep(age, [age, at = home->scannedAt](Date now) {
            age->setTitle(qtText(DateFormat::relative(at, now)));
        });
        age->setObjectName(QStringLiteral("overview.lastScanAge"));
        header->addWidget(age);
    }
    stack->addLayout(header);

    if (!home) {
        stack->addWidget(dashboardText(QStringLiteral("No Home scan saved yet."),
                                       workspaceFont(TextStyle::body), WorkspaceStyle::muted()));
        stack->addStretch(1);
        auto* scan = new WorkspaceButton(QStringLiteral("Scan Home Folder"), ButtonEmphasis::primary,
                                         QStringLiteral("overview.lastScan.scanHome"));
        connect(scan, &QPushButton::clicked, &store_, &ScanStore::scanHome);
        stack->addWidget(scan, 0, Qt::AlignLeft);
        return card;
    }

    auto* identity = new QHBoxLayout;
    identity->setSpacing(12);
    identity->addWidget(RoundedPanel::symbolTile("house", 40, 10, 18, primaryText()));
    auto* names = new QVBoxLayout;
    names->setSpacing(3);
    auto* folder = new ElidedLabel(qtName(WorkspaceStyle::shortPath(home->targetPath)));
    folder->setObjectName(QStringLiteral("overview.lastScanFolder"));
    folder->setFont(workspaceFont(14, QFont::Bold));
    names->addWidget(folder);
    names->addWidget(
        dashboardText(QStringLiteral("Home folder"), workspaceFont(12), WorkspaceStyle::muted()));
    identity->addLayout(names, 1);
    stack->addLayout(identity);

    auto* metrics = new QHBoxLayout;
    metrics->addWidget(scanMetric(QStringLiteral("Size"), qtText(formatByteCount(home->totalSize)), "size"),
                       1);
    metrics->addWidget(scanMetric(QStringLiteral("Files"),
                                  QLocale{}.toString(static_cast<qulonglong>(home->totalFiles)), "files"),
                       1);
    stack->addLayout(metrics);
    stack->addStretch(1);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* open = new WorkspaceButton(QStringLiteral("Open results"), ButtonEmphasis::secondary,
                                     QStringLiteral("overview.openResults"));
    connect(open, &QPushButton::clicked, &store_,
            [store = &store_, scan = *home] { store->loadRecentAndOpenAnalyzer(scan); });
    auto* rescan = new WorkspaceButton(QStringLiteral("Rescan Home"), ButtonEmphasis::secondary,
                                       QStringLiteral("overview.rescanHome"));
    rescan->setEnabled(store_.state().phase() != ScanStore::State::Phase::scanning);
    connect(rescan, &QPushButton::clicked, &store_, &ScanStore::scanHome);
    actions->addWidget(open);
    actions->addWidget(rescan);
    actions->addStretch(1);
    stack->addLayout(actions);
    return card;
}

} // namespace sorvane
