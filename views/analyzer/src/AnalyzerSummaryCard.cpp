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

AnalyzerSummaryCard::AnalyzerSummaryCard(QWidget* parent)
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
    title_ = plainTextLabel({}, workspaceFont(12), "summaryTitle", WorkspaceStyle::muted());
    sizes->addWidget(title_);
    size_ = plainTextLabel({}, workspaceFont(36, QFont::Bold), "summarySize");
    sizes->addWidget(size_);
    diskShare_ = plainTextLabel({}, workspaceFont(12), "summaryDiskShare", WorkspaceStyle::muted());
    sizes->addWidget(diskShare_);
    row->addWidget(sizeColumn, 0, Qt::AlignVCenter);

    auto* breakdown = new QVBoxLayout;
    breakdown->setSpacing(10);
    bar_ = new StorageSegments({}, 14);
    bar_->setObjectName(QStringLiteral("summarySegments"));
    breakdown->addWidget(bar_);
    legendRow_ = new QHBoxLayout;
    restLegend_ = new WorkspaceLegend(QStringLiteral("Everything else"), {}, restColor);
    legendRow_->addWidget(restLegend_);
    legendRow_->addStretch(1);
    breakdown->addLayout(legendRow_);
    row->addLayout(breakdown, 1);

    largestBox_ = new RoundedFill(WorkspaceStyle::inset(), 11);
    largestBox_->setObjectName(QStringLiteral("summaryLargest"));
    largestBox_->setFixedWidth(230);
    auto* column = new QVBoxLayout(largestBox_);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    largestText_ = plainTextLabel({}, workspaceFont(12), "summaryLargestText");
    largestText_->setWordWrap(true);
    column->addWidget(largestText_);
    inspectLink_ = analyzerLink({}, workspaceFont(12), "summaryInspect");
    connect(inspectLink_, &QPushButton::clicked, this, [this] { Q_EMIT inspectRequested(largestID_); });
    column->addWidget(inspectLink_);
    row->addWidget(largestBox_, 0, Qt::AlignVCenter);
}

void AnalyzerSummaryCard::setContent(const QString& title, std::uint64_t total,
                                     const AnalyzerScreenModel::Summary& figures) {
    title_->setText(title);
    size_->setText(qtText(formatByteCount(total)));
    diskShare_->setVisible(figures.diskShare.has_value());
    if (figures.diskShare) {
        diskShare_->setText(QString::number(*figures.diskShare) + QStringLiteral("% of the disk"));
    }

    StorageSegments::Values values;
    for (const AnalyzerItem& item : figures.highlights) {
        values.emplace_back(static_cast<double>(item.size), analyzerColor(item.kind));
    }
    values.emplace_back(static_cast<double>(figures.rest), restColor);
    bar_->setValues(std::move(values));
    setLegends(figures);

    largestBox_->setVisible(figures.largest.has_value());
    if (figures.largest) {
        const QString name = qtName(figures.largest->title);
        largestText_->setText(name + QStringLiteral(" accounts for ") +
                              QString::number(figures.largestShare) +
                              QStringLiteral("% of this scan. Start by inspecting it."));
        setAnalyzerLinkText(*inspectLink_, QStringLiteral("Inspect ") + name + QStringLiteral(" \u2192"));
        largestID_ = qtText(figures.largest->id);
    }
}

void AnalyzerSummaryCard::setLegends(const AnalyzerScreenModel::Summary& figures) {
    std::vector<std::pair<std::string, AnalyzerItem::Kind>> keys;
    for (const AnalyzerItem& item : figures.highlights) {
        keys.emplace_back(item.title, item.kind);
    }
    if (keys != highlightKeys_) {
        // Legends take no clicks, so the old ones can go at once.
        for (WorkspaceLegend* legend : highlightLegends_) {
            delete legend;
        }
        highlightLegends_.clear();
        for (const AnalyzerItem& item : figures.highlights) {
            auto* legend = new WorkspaceLegend(qtText(item.title), {}, analyzerColor(item.kind));
            legendRow_->insertWidget(static_cast<int>(highlightLegends_.size()), legend);
            legend->show(); // a layout would show it only on the next turn of the event loop
            highlightLegends_.push_back(legend);
        }
        highlightKeys_ = std::move(keys);
    }
    for (std::size_t i = 0; i < highlightLegends_.size(); ++i) {
        highlightLegends_[i]->setValue(qtText(formatByteCount(figures.highlights[i].size)));
    }
    restLegend_->setValue(qtText(formatByteCount(figures.rest)));
}

} // namespace sorvane
