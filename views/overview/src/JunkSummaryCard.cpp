#include <sorvane/views/kit/PlainTextLabel.h>

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <sorvane/core/Format.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceBadge.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceCard.h>
#include <sorvane/views/kit/WorkspaceStyle.h>
#include <sorvane/views/overview/CacheHistoryChart.h>
#include <sorvane/views/overview/DashboardPalette.h>
#include <sorvane/views/overview/JunkSummaryCard.h>

namespace sorvane {

JunkSummaryCard::JunkSummaryCard(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("junkSummary"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new WorkspaceCard(24);
    outer->addWidget(card);
    auto* row = new QHBoxLayout;
    row->setSpacing(28);
    static_cast<QVBoxLayout*>(card->layout())->addLayout(row);

    auto* totals = new QWidget;
    totals->setFixedWidth(240);
    auto* totalColumn = new QVBoxLayout(totals);
    totalColumn->setContentsMargins(0, 0, 0, 0);
    totalColumn->setSpacing(5);
    totalColumn->addWidget(plainTextLabel(QStringLiteral("App caches"), workspaceFont(12, QFont::Medium),
                                          "summaryTitle", WorkspaceStyle::muted()));
    total_ = plainTextLabel({}, workspaceFont(36, QFont::Bold), "summaryTotal");
    totalColumn->addWidget(total_);
    growth_ = new WorkspaceBadge({}, WorkspaceStyle::orange());
    growth_->setObjectName(QStringLiteral("summaryGrowth"));
    totalColumn->addWidget(growth_, 0, Qt::AlignLeft);
    row->addWidget(totals, 0, Qt::AlignVCenter);

    auto* history = new QWidget;
    history->setFixedWidth(270);
    auto* historyColumn = new QVBoxLayout(history);
    historyColumn->setContentsMargins(0, 0, 0, 0);
    historyColumn->setSpacing(10);
    historyColumn->addWidget(plainTextLabel(QStringLiteral("Size at each scan"), workspaceFont(12),
                                            "summaryHistoryTitle", WorkspaceStyle::muted()),
                             0, Qt::AlignHCenter);
    chart_ = new CacheHistoryChart;
    historyColumn->addWidget(chart_);
    count_ = plainTextLabel({}, workspaceFont(10), "summaryScanCount", WorkspaceStyle::muted());
    historyColumn->addWidget(count_, 0, Qt::AlignHCenter);
    row->addWidget(history, 0, Qt::AlignVCenter);

    auto* explanation =
        plainTextLabel(QStringLiteral("Caches grow back as you use your apps. Review the largest "
                                      "folders before cleaning; apps may need to rebuild them."),
                       workspaceFont(12), "summaryExplanation", DashboardPalette::secondary());
    explanation->setWordWrap(true);
    row->addWidget(explanation, 1, Qt::AlignVCenter);

    clean_ = new WorkspaceButton(QStringLiteral("Clean caches"), ButtonEmphasis::primary,
                                 QStringLiteral("cleanCaches"));
    connect(clean_, &QPushButton::clicked, this, &JunkSummaryCard::cleanRequested);
    row->addWidget(clean_, 0, Qt::AlignVCenter);
}

void JunkSummaryCard::showFigures(std::uint64_t totalSize, std::optional<std::uint64_t> growth,
                                  std::vector<JunkModel::HistoryBar> bars, std::size_t savedScans,
                                  bool canClean) {
    total_->setText(qtText(formatByteCount(totalSize)));
    growth_->setVisible(growth.has_value());
    if (growth) {
        growth_->setTitle(qtText(JunkModel::growthBadgeTitle(*growth)));
    }
    chart_->setBars(std::move(bars));
    count_->setText(qtText(JunkModel::historyCountText(savedScans)));
    clean_->setEnabled(canClean);
}

} // namespace sorvane
