/*
 * Shows one set of analyzer items as a map, as rings or as a list, with chips underneath.
 * Everything arrives through setContent, which makes the view of the requested mode visible, fills
 * it and then fills the chips. A click on a chart, row or chip leaves the panel as itemSelected
 * with the item's id; the panel stores no selection itself. Row and chip buttons are pooled: the
 * pools grow on demand and never shrink, and surplus buttons are hidden for later use.
 */
#include "AnalyzerItemButton.h"
#include "AnalyzerLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <sorvane/views/analyzer/AnalyzerChartPanel.h>
#include <sorvane/views/analyzer/AnalyzerMap.h>
#include <sorvane/views/analyzer/AnalyzerRings.h>
#include <sorvane/views/analyzer/AnalyzerScreenModel.h>
#include <sorvane/views/kit/EmptyStateView.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceCard.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {

// The minimum only serves to count columns in arrangeChips and is not set on a chip; the maximum
// is.
constexpr int chipMinimumWidth = 180;
constexpr int chipMaximumWidth = 250;
constexpr int chipSpacing = 6;

} // namespace

AnalyzerChartPanel::AnalyzerChartPanel(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("analyzerChartPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->addWidget(
        plainTextLabel(QStringLiteral("Largest items"), workspaceFont(13, QFont::Bold), "chartTitle"));
    header->addWidget(plainTextLabel(QStringLiteral("Largest files grouped by app \u00B7 click to inspect"),
                                     workspaceFont(11), "chartSubtitle", WorkspaceStyle::muted()));
    header->addStretch(1);
    auto* browse =
        analyzerLink(QStringLiteral("Browse folders & cleanup\u2026"), workspaceFont(11), "chartBrowse");
    connect(browse, &QPushButton::clicked, this, &AnalyzerChartPanel::browseRequested);
    header->addWidget(browse);
    column->addLayout(header);

    empty_ = new EmptyStateView("magnifyingglass", QStringLiteral("No matching files"), {});
    empty_->setObjectName(QStringLiteral("chartEmpty"));
    column->addWidget(empty_, 1);
    const auto select = [this](const QString& id) { Q_EMIT itemSelected(id); };
    map_ = new AnalyzerMap;
    connect(map_, &AnalyzerMap::itemSelected, this, select);
    column->addWidget(map_, 1);
    rings_ = new AnalyzerRings;
    connect(rings_, &AnalyzerRings::itemSelected, this, select);
    column->addWidget(rings_, 1);
    list_ = makeList();
    column->addWidget(list_, 1);

    chipArea_ = new QWidget;
    chipArea_->setObjectName(QStringLiteral("analyzerChips"));
    chipGrid_ = new QGridLayout(chipArea_);
    chipGrid_->setContentsMargins(0, 0, 0, 0);
    chipGrid_->setVerticalSpacing(chipSpacing);
    chipGrid_->setHorizontalSpacing(chipSpacing);
    column->addWidget(chipArea_);
    // Starts in the empty state. This comes last because setContent uses the views and the chip
    // area made above.
    setContent({}, 0, AnalyzerMode::map, std::nullopt);
}

QScrollArea* AnalyzerChartPanel::makeList() {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("analyzerList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows = new QWidget;
    listStack_ = new QVBoxLayout(rows);
    listStack_->setContentsMargins(0, 0, 0, 0);
    listStack_->setSpacing(0);
    // Takes the height left under the rows. It must stay the last entry, because setListItems
    // inserts in front of it.
    listStack_->addStretch(1);
    setTransparentWidget(*scroll, rows);
    return scroll;
}

// The id is read at click time, not when connecting, because a pooled button is given other items
// during its life.
AnalyzerItemButton* AnalyzerChartPanel::reportingChoice(AnalyzerItemButton* button) {
    connect(button, &QAbstractButton::clicked, this, [this, button] { Q_EMIT itemSelected(button->id()); });
    return button;
}

// Only the view of the given mode is refreshed. The others keep older content while hidden, so a
// change of mode has to come through here with the items again.
void AnalyzerChartPanel::setContent(const std::vector<AnalyzerItem>& items, std::uint64_t total,
                                    AnalyzerMode mode, const std::optional<std::string>& selectedID) {
    const bool shown = !items.empty();
    empty_->setVisible(!shown);
    map_->setVisible(shown && mode == AnalyzerMode::map);
    rings_->setVisible(shown && mode == AnalyzerMode::rings);
    list_->setVisible(shown && mode == AnalyzerMode::list);
    const auto chipItems = shown ? AnalyzerScreenModel::chips(items) : std::vector<AnalyzerItem>{};
    chipArea_->setVisible(!chipItems.empty());
    if (!shown) {
        return;
    }
    switch (mode) {
    case AnalyzerMode::map:
        map_->setContent(AnalyzerScreenModel::mapTree(items, total), items,
                         AnalyzerScreenModel::mapSelection(items, selectedID));
        break;
    case AnalyzerMode::rings:
        rings_->setContent(items, total, selectedID);
        break;
    case AnalyzerMode::list:
        setListItems(items, selectedID);
        break;
    }
    setChipItems(chipItems);
}

void AnalyzerChartPanel::setListItems(const std::vector<AnalyzerItem>& items,
                                      const std::optional<std::string>& selectedID) {
    while (rows_.size() < items.size()) {
        auto* button = reportingChoice(new AnalyzerItemButton(AnalyzerItemButton::Look::row));
        auto* divider = new QWidget;
        divider->setFixedHeight(1);
        WorkspaceStyle::fillBackground(*divider, WorkspaceStyle::border());
        // Before the closing stretch.
        const int end = listStack_->count() - 1;
        // With only the stretch in the layout, end is 0: the button goes to 0, its divider to 1
        // and the stretch moves to 2.
        listStack_->insertWidget(end, button);
        listStack_->insertWidget(end + 1, divider);
        rows_.push_back({button, divider});
    }
    // Runs over the whole pool, so rows left from a longer list are hidden. An empty selectedID
    // equals no id and selects no row.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const bool used = i < items.size();
        if (used) {
            rows_[i].button->setItem(items[i], selectedID == items[i].id);
        }
        rows_[i].button->setVisible(used);
        rows_[i].divider->setVisible(used);
    }
}

void AnalyzerChartPanel::setChipItems(const std::vector<AnalyzerItem>& chips) {
    while (chips_.size() < chips.size()) {
        auto* chip = reportingChoice(new AnalyzerItemButton(AnalyzerItemButton::Look::chip));
        chip->setMaximumWidth(chipMaximumWidth);
        chips_.push_back(chip);
    }
    // Chips are never marked as selected. Surplus ones are hidden by arrangeChips when the count
    // changes.
    for (std::size_t i = 0; i < chips.size(); ++i) {
        chips_[i]->setItem(chips[i], false);
    }
    shownChips_ = chips.size();
    arrangeChips();
}

// Fits as many columns as the width allows. The 32 is the left and right margin of 16 each, and
// one spacing is added because n chips have only n - 1 gaps. A panel 600 wide leaves 568, and 574
// / 186 gives 3 columns.
void AnalyzerChartPanel::arrangeChips() {
    const int available = std::max(width() - 32, chipMinimumWidth);
    const int columns = std::max(1, (available + chipSpacing) / (chipMinimumWidth + chipSpacing));
    // Every resize ends up here, so the grid is rebuilt only when the column count or the number
    // of shown chips has changed.
    if (columns == chipColumns_ && shownChips_ == arrangedChips_) {
        return;
    }
    chipColumns_ = columns;
    arrangedChips_ = shownChips_;
    for (QWidget* chip : chips_) {
        chipGrid_->removeWidget(chip);
    }
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        const bool used = i < shownChips_;
        if (used) {
            const int index = static_cast<int>(i);
            chipGrid_->addWidget(chips_[i], index / columns, index % columns, Qt::AlignLeft);
        }
        chips_[i]->setVisible(used);
    }
    // A narrower arrangement takes the stretch off the column it used to have.
    const int stretched = std::max(chipGrid_->columnCount(), columns + 1);
    // The column after the last chip column takes the spare width, which keeps the chips to the
    // left. Going from 4 columns to 3 sets the stretch on column 3 and clears it on column 4.
    for (int column = 0; column < stretched; ++column) {
        chipGrid_->setColumnStretch(column, column == columns ? 1 : 0);
    }
}

void AnalyzerChartPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrangeChips();
}

void AnalyzerChartPanel::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    WorkspaceCard::paintCard(painter, rect());
}

} // namespace sorvane
