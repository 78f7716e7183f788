/*
 * Lays out a card with the selected size and category count on the left, and free space, a
 * segmented bar and a legend on the right. The constructor builds the widget tree once, with empty
 * texts and an empty bar, and keeps pointers to the five widgets whose content changes.
 * showFigures then writes new values into those five and leaves the layout alone, so it can run on
 * each change of selection. Until its first call the card has titles but no numbers.
 */
#include <sorvane/views/kit/PlainTextLabel.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <sorvane/core/Format.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/StorageSegments.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceCard.h>
#include <sorvane/views/kit/WorkspaceLegend.h>
#include <sorvane/views/kit/WorkspaceStyle.h>
#include <sorvane/views/overview/SmartScanSummaryCard.h>

namespace sorvane {
namespace {

// The color comes in by value, so the shared constants below keep their full opacity and each
// caller gets its own translucent copy.
QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

// The desktop's standard gray and green, as the bar's "stays used" and "already free" parts.
const QColor standardGray{142, 142, 147};
const QColor standardGreen{52, 199, 89};

} // namespace

SmartScanSummaryCard::SmartScanSummaryCard(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("smartScanSummary"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Widgets here are created without a parent. Adding them to a layout puts them into this
    // widget's tree, which then owns and deletes them.
    auto* card = new WorkspaceCard(26);
    outer->addWidget(card);
    const QColor text = palette().color(QPalette::WindowText);
    auto* row = new QHBoxLayout;
    row->setSpacing(40);
    // layout() returns a plain QLayout, which has no addLayout. The unchecked cast relies on
    // WorkspaceCard having installed a QVBoxLayout.
    static_cast<QVBoxLayout*>(card->layout())->addLayout(row);

    auto* left = new QWidget;
    left->setFixedWidth(300);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(5);
    leftColumn->addWidget(plainTextLabel(QStringLiteral("Selected to clean"),
                                         workspaceFont(12, QFont::Medium), "summaryTitle",
                                         WorkspaceStyle::muted()));
    selectedSize_ = plainTextLabel({}, workspaceFont(38, QFont::Bold), "summarySelectedSize", text);
    leftColumn->addWidget(selectedSize_);
    categoryCount_ = plainTextLabel({}, workspaceFont(12), "summaryCategoryCount", WorkspaceStyle::muted());
    leftColumn->addWidget(categoryCount_);
    row->addWidget(left, 0, Qt::AlignVCenter);

    auto* right = new QVBoxLayout;
    right->setSpacing(12);
    auto* free = new QHBoxLayout;
    free->setSpacing(10);
    // Baseline alignment makes the title, the current figure and the larger projected figure sit
    // on one line of text despite their different font sizes.
    free->addWidget(plainTextLabel(QStringLiteral("Free space"), workspaceFont(TextStyle::body),
                                   "summaryFreeTitle", WorkspaceStyle::muted()),
                    0, Qt::AlignBaseline);
    QFont bold = workspaceFont(TextStyle::body);
    bold.setWeight(QFont::Bold);
    freeNow_ = plainTextLabel({}, bold, "summaryFreeNow", text);
    free->addWidget(freeNow_, 0, Qt::AlignBaseline);
    auto* arrow = new QLabel;
    arrow->setPixmap(SymbolIcons::icon("arrow.right").pixmap(14, 14));
    free->addWidget(arrow);
    freeAfter_ =
        plainTextLabel({}, workspaceFont(20, QFont::Bold), "summaryFreeAfter", WorkspaceStyle::green());
    free->addWidget(freeAfter_, 0, Qt::AlignBaseline);
    free->addStretch();
    right->addLayout(free);
    bar_ = new StorageSegments({}, 14);
    bar_->setObjectName(QStringLiteral("summaryBar"));
    right->addWidget(bar_);
    auto* legend = new QHBoxLayout;
    for (auto* entry :
         {new WorkspaceLegend(QStringLiteral("Stays used"), {}, standardGray),
          new WorkspaceLegend(QStringLiteral("Selected to reclaim"), {}, WorkspaceStyle::green()),
          new WorkspaceLegend(QStringLiteral("Already free"), {}, withOpacity(standardGreen, 0.4))}) {
        // Only as tall as its text, so that the column keeps its 12-pixel rhythm.
        entry->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        legend->addWidget(entry);
    }
    legend->addStretch();
    right->addLayout(legend);
    auto* note =
        plainTextLabel(QStringLiteral("Space is reclaimed when Trash is emptied. File sizes are estimates."),
                       workspaceFont(11), "summaryNote", WorkspaceStyle::muted());
    right->addWidget(note);
    // The left column is fixed at 300 pixels, so the stretch factor gives the remaining width to
    // the bar's side.
    row->addLayout(right, 1);
}

void SmartScanSummaryCard::showFigures(std::uint64_t selectedBytes,
                                       const SmartScanModel::SummaryFigures& figures) {
    selectedSize_->setText(qtText(formatByteCount(selectedBytes)));
    categoryCount_->setText(qtText(SmartScanModel::categoryCountLine(figures)));
    freeNow_->setText(qtText(formatByteCount(figures.availableCapacity)));
    freeAfter_->setText(qtText(formatByteCount(figures.projectedFree)));
    // The parts are what stays used, what would be reclaimed and what is free now. With 600 used,
    // 50 reclaimable and 400 available they become 550, 50 and 400, which add up to used plus
    // available. The first part needs reclaimable to be no larger than usedSpace.
    bar_->setValues(
        {{static_cast<double>(figures.usedSpace - figures.reclaimable), withOpacity(standardGray, 0.5)},
         {static_cast<double>(figures.reclaimable), WorkspaceStyle::green()},
         {static_cast<double>(figures.availableCapacity), withOpacity(standardGreen, 0.35)}});
}

} // namespace sorvane
