#include "AnalyzerLabel.h"
#include "RoundedFill.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <sorvane/core/Format.h>
#include <sorvane/views/analyzer/AnalyzerColor.h>
#include <sorvane/views/analyzer/AnalyzerSummaryCard.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/StorageSegments.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/UntrustedText.h>
#include <sorvane/views/kit/WorkspaceCard.h>
#include <sorvane/views/kit/WorkspaceLegend.h>

namespace sorvane {
namespace {

const QColor restColor = QColor::fromRgbF(0.22F, 0.22F, 0.24F);

} // namespace

AnalyzerSummaryCard::AnalyzerSummaryCard(const QString& title, std::uint64_t total,
                                         const AnalyzerScreenModel::Summary& figures, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("analyzerSummary"));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* card = new WorkspaceCard(24);
    frame->addWidget(card);
    auto* row = new QHBoxLayout;
    row->setSpacing(28);
    static_cast<QVBoxLayout*>(card->layout())->addLayout(row);

    auto* sizeColumn = new QWidget;
    sizeColumn->setFixedWidth(240);
    auto* sizes = new QVBoxLayout(sizeColumn);
    sizes->setContentsMargins(0, 0, 0, 0);
    sizes->setSpacing(5);
    sizes->addWidget(plainTextLabel(title, workspaceFont(12), "summaryTitle", WorkspaceStyle::muted()));
    sizes->addWidget(
        plainTextLabel(qtText(formatByteCount(total)), workspaceFont(36, QFont::Bold), "summarySize"));
    if (figures.diskShare) {
        sizes->addWidget(plainTextLabel(QString::number(*figures.diskShare) + QStringLiteral("% of the disk"),
                                        workspaceFont(12), "summaryDiskShare", WorkspaceStyle::muted()));
    }
    row->addWidget(sizeColumn, 0, Qt::AlignVCenter);

    auto* breakdown = new QVBoxLayout;
    breakdown->setSpacing(10);
    StorageSegments::Values values;
    auto* legends = new QHBoxLayout;
    for (const AnalyzerItem& item : figures.highlights) {
        values.emplace_back(static_cast<double>(item.size), analyzerColor(item.kind));
        legends->addWidget(new WorkspaceLegend(qtText(item.title), qtText(formatByteCount(item.size)),
                                               analyzerColor(item.kind)));
    }
    values.emplace_back(static_cast<double>(figures.rest), restColor);
    legends->addWidget(new WorkspaceLegend(QStringLiteral("Everything else"),
                                           qtText(formatByteCount(figures.rest)), restColor));
    legends->addStretch(1);
    auto* bar = new StorageSegments(std::move(values), 14);
    bar->setObjectName(QStringLiteral("summarySegments"));
    breakdown->addWidget(bar);
    breakdown->addLayout(legends);
    row->addLayout(breakdown, 1);

    if (figures.largest) {
        auto* box = new RoundedFill(WorkspaceStyle::inset(), 11);
        box->setObjectName(QStringLiteral("summaryLargest"));
        box->setFixedWidth(230);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(14, 14, 14, 14);
        column->setSpacing(8);
        auto* sentence = plainTextLabel(qtText(figures.largest->title) + QStringLiteral(" accounts for ") +
                                            QString::number(figures.largestShare) +
                                            QStringLiteral("% of this scan. Start by inspecting it."),
                                        workspaceFont(12), "summaryLargestText");
        sentence->setWordWrap(true);
        column->addWidget(sentence);
        const QString linkText =
            QStringLiteral("Inspect ") + qtText(figures.largest->title) + QStringLiteral(" \u2192");
        auto* link = analyzerLink(linkText, workspaceFont(12), "summaryInspect");
        const QString id = qtText(figures.largest->id);
        connect(link, &QPushButton::clicked, this, [this, id] { Q_EMIT inspectRequested(id); });
        column->addWidget(link);
        row->addWidget(box, 0, Qt::AlignVCenter);
    }
}

} // namespace sorvane
