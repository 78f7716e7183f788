#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <sorvane/core/Format.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/UntrustedText.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/StorageSegments.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceBadge.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceCard.h>
#include <sorvane/views/kit/WorkspaceLegend.h>
#include <sorvane/views/overview/DashboardPalette.h>
#include <sorvane/views/overview/DashboardView.h>

#include "DashboardText.h"

namespace sorvane {
namespace {

QString bytes(std::uint64_t amount) {
    return qtText(formatByteCount(amount));
}

WorkspaceLegend* legend(const QString& title, const QString& value, const QColor& color, const char* name) {
    auto* entry = new WorkspaceLegend(title, value, color);
    entry->setObjectName(QStringLiteral("overview.legend.") + QLatin1String(name));
    return entry;
}

} // namespace

QWidget* DashboardView::storageSummary(const MountedVolume& volume) {
    const auto home = homeScan();
    const auto f =
        DashboardModel::storageFigures(volume, home, reclaimable(), volume.path == homeVolumePath());

    auto* card = new WorkspaceCard(28);
    card->setObjectName(QStringLiteral("overview.storageSummary"));
    auto* stack = static_cast<QVBoxLayout*>(card->layout());
    stack->setSpacing(20);

    // Top row: the volume and its free space, what can be reclaimed, and the Smart Scan button.
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->setSpacing(8);
    auto* identity = new QHBoxLayout;
    const QFont nameFont = workspaceFont(12, QFont::Medium);
    // A volume name comes from the disk: plain text, and a very long one is elided in the middle.
    const QString volumeName = QFontMetrics{nameFont}.elidedText(qtName(volume.name), Qt::ElideMiddle, 360);
    QLabel* name = dashboardText(volumeName + QStringLiteral(" · ") + qtText(volume.fileSystemTitle()),
                                 nameFont, WorkspaceStyle::muted(), QStringLiteral("overview.volumeName"));
    name->setToolTip(UntrustedText::toolTip(qtName(volume.name)));
    identity->addWidget(name);
    auto* badge = new WorkspaceBadge(qtText(DashboardModel::percentFullTitle(f.percentFull)),
                                     DashboardModel::isNearlyFull(f.percentFull) ? WorkspaceStyle::orange()
                                                                                 : WorkspaceStyle::green());
    badge->setObjectName(QStringLiteral("overview.percentFull"));
    identity->addWidget(badge);
    identity->addStretch(1);
    left->addLayout(identity);
    auto* free = new QHBoxLayout;
    free->setSpacing(10);
    free->addWidget(dashboardText(bytes(f.available), workspaceFont(42, QFont::Bold), primaryText(),
                                  QStringLiteral("overview.available")),
                    0, Qt::AlignBottom);
    QLabel* ofTotal = dashboardText(QStringLiteral("available of ") + bytes(f.total), workspaceFont(14),
                                    WorkspaceStyle::muted(), QStringLiteral("overview.ofTotal"));
    // Stands on the large figure's baseline rather than its descent.
    ofTotal->setContentsMargins(0, 0, 0, 8);
    free->addWidget(ofTotal, 0, Qt::AlignBottom);
    free->addStretch(1);
    left->addLayout(free);
    top->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(3);
    right->addWidget(dashboardText(store_.smartScanResult() ? QStringLiteral("Safe to reclaim now")
                                                            : QStringLiteral("Ready to review"),
                                   workspaceFont(12), WorkspaceStyle::muted(),
                                   QStringLiteral("overview.reclaimCaption")),
                     0, Qt::AlignRight);
    right->addWidget(dashboardText(QStringLiteral("up to ") + bytes(f.headlineReclaimable),
                                   workspaceFont(20, QFont::Bold), WorkspaceStyle::orange(),
                                   QStringLiteral("overview.headlineReclaimable")),
                     0, Qt::AlignRight);
    top->addLayout(right);
    top->addSpacing(12);
    auto* smartScan = new WorkspaceButton(QStringLiteral("Run Smart Scan"), ButtonEmphasis::primary,
                                          QStringLiteral("overview.runSmartScan"));
    smartScan->setIcon(SymbolIcons::icon("wand.and.sparkles"));
    smartScan->setEnabled(!store_.smartScanProgress());
    connect(smartScan, &QPushButton::clicked, &store_, [store = &store_] {
        store->navigate(AppSection::smartScan);
        store->startSmartScan();
    });
    top->addWidget(smartScan);
    stack->addLayout(top);

    QColor systemGray = DashboardPalette::gray();
    systemGray.setAlphaF(0.65F);
    auto* bar = new StorageSegments({{static_cast<double>(f.homePart), WorkspaceStyle::blue()},
                                     {static_cast<double>(f.reclaimPart), WorkspaceStyle::orange()},
                                     {static_cast<double>(f.systemAndOther), systemGray},
                                     {static_cast<double>(f.available), WorkspaceStyle::green()}},
                                    14);
    bar->setObjectName(QStringLiteral("overview.storageBar"));
    stack->addWidget(bar);

    auto* legends = new QHBoxLayout;
    legends->setSpacing(24);
    WorkspaceLegend* homeLegend =
        legend(QStringLiteral("Home folder"), home ? bytes(f.homePart) : QStringLiteral("Not scanned yet"),
               WorkspaceStyle::blue(), "home");
    homeLegend->setToolTip(QStringLiteral("Home scan size excluding the separately shown reclaimable space. "
                                          "Logical file sizes may differ from disk allocation."));
    legends->addWidget(homeLegend);
    legends->addWidget(
        legend(QStringLiteral("Reclaimable"), bytes(f.reclaimPart), WorkspaceStyle::orange(), "reclaimable"));
    legends->addWidget(legend(QStringLiteral("System & other"), bytes(f.systemAndOther),
                              DashboardPalette::gray(), "systemAndOther"));
    legends->addWidget(legend(QStringLiteral("Free"), bytes(f.available), WorkspaceStyle::green(), "free"));
    legends->addStretch(1);
    stack->addLayout(legends);
    return card;
}

} // namespace sorvane
