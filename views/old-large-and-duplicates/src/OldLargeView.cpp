#include <sorvane/views/old-large-and-duplicates/OldLargeView.h>

#include "OldLargeControls.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <sorvane/core/Format.h>
#include <sorvane/store/RealHomeDirectory.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/RelativeTimeTicker.h>
#include <sorvane/views/kit/EmptyStateView.h>
#include <sorvane/views/kit/PlatformActions.h>
#include <sorvane/views/kit/LinuxWording.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/StorageSegments.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceButton.h>
#include <sorvane/views/kit/WorkspaceCard.h>
#include <sorvane/views/kit/WorkspaceHeader.h>
#include <sorvane/views/kit/WorkspaceLegend.h>
#include <sorvane/views/kit/WorkspaceStyle.h>
#include <sorvane/views/old-large-and-duplicates/OldFileGroupCard.h>
#include <sorvane/views/old-large-and-duplicates/OldFileSelection.h>
#include <sorvane/views/old-large-and-duplicates/OldLargeModel.h>

namespace sorvane {
namespace {

using OldLargeControls::cell;
using OldLargeControls::label;

// Cards built at once: more than a tall window shows, few enough to build within a frame or two.
constexpr std::size_t cardBatch = 40;
constexpr int agePickerWidth = 142;
constexpr int groupingPickerWidth = 154;

// The footer's outline: dashed, rounded, unfilled.
class DashedOutline final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen{WorkspaceStyle::border(), 1};
        pen.setDashPattern({3, 3});
        painter.setPen(pen);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

// A segmented picker: checkable buttons side by side, one of them checked, `width` wide in all.
QButtonGroup* segmentedPicker(QWidget& owner, QHBoxLayout& row, const QString& accessibleName, int width,
                              const std::vector<std::pair<QString, QString>>& segments, int checked) {
    auto* picker = new QButtonGroup(&owner);
    picker->setExclusive(true);
    auto* box = new QWidget;
    box->setAccessibleName(accessibleName);
    box->setFixedWidth(width);
    auto* segmentsRow = new QHBoxLayout(box);
    segmentsRow->setContentsMargins(0, 0, 0, 0);
    segmentsRow->setSpacing(0);
    // Drawn as one control: a faint track, the chosen segment lifted, rounded only at the ends.
    box->setStyleSheet(
        QStringLiteral(
            "QToolButton { color: white; background: rgba(255, 255, 255, 15); border: 1px solid rgba(255, "
            "255, "
            "255, 20); padding: 3px 4px; } QToolButton:checked { background: rgba(255, 255, 255, 60); } "
            "QToolButton#%1 { border-top-left-radius: 5px; border-bottom-left-radius: 5px; } "
            "QToolButton#%2 { border-top-right-radius: 5px; border-bottom-right-radius: 5px; }")
            .arg(segments.front().second, segments.back().second));
    int id = 0;
    for (const auto& [title, objectName] : segments) {
        auto* segment = new QToolButton;
        segment->setText(title);
        segment->setObjectName(objectName);
        segment->setAccessibleName(accessibleName + QStringLiteral(" ") + title);
        segment->setCheckable(true);
        segment->setChecked(id == checked);
        segment->setFont(workspaceFont(12));
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        picker->addButton(segment, id++);
        segmentsRow->addWidget(segment);
    }
    row.addWidget(box);
    return picker;
}

int checkedAgeIndex(int days) {
    for (std::size_t i = 0; i < OldLargeModel::ageChoices.size(); ++i) {
        if (OldLargeModel::ageChoices[i].days == days) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

OldLargeView::OldLargeView(ScanStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , minimumAgeDays_(OldLargeModel::initialAgeDays) {
    setObjectName(QStringLiteral("screen.oldLarge"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    header_ = new WorkspaceHeader(QStringLiteral("Old & Large"), {});
    addPickers();
    column_->addWidget(header_);
    connect(&store_, &ScanStore::resultChanged, this, &OldLargeView::rebuild);
    rebuild();
}

void OldLargeView::addPickers() {
    QHBoxLayout& actions = *header_->actions();
    actions.addWidget(
        label(QStringLiteral("Not modified for"), workspaceFont(12), "ageCaption", WorkspaceStyle::muted()));
    std::vector<std::pair<QString, QString>> ages;
    for (const auto& choice : OldLargeModel::ageChoices) {
        ages.emplace_back(qtText(choice.title), QStringLiteral("age.%1").arg(choice.days));
    }
    agePicker_ = segmentedPicker(*this, actions, QStringLiteral("Age"), agePickerWidth, ages,
                                 checkedAgeIndex(minimumAgeDays_));
    // Toggled, not clicked: a screen reader's toggle action checks a segment without a click.
    connect(agePicker_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked) {
            return;
        }
        const int days = OldLargeModel::ageChoices.at(static_cast<std::size_t>(id)).days;
        if (days != minimumAgeDays_) {
            minimumAgeDays_ = days;
            rebuild();
        }
    });
    auto* groupCaption =
        label(QStringLiteral("Group by"), workspaceFont(12), "groupingCaption", WorkspaceStyle::muted());
    groupCaption->setContentsMargins(8, 0, 0, 0);
    actions.addWidget(groupCaption);
    groupingPicker_ =
        segmentedPicker(*this, actions, QStringLiteral("Group by"), groupingPickerWidth,
                        {{QStringLiteral("App or project"), QStringLiteral("grouping.byProject")},
                         {QStringLiteral("Files"), QStringLiteral("grouping.byFile")}},
                        grouping_ == OldFileGrouping::byProject ? 0 : 1);
    connect(groupingPicker_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked) {
            return;
        }
        const OldFileGrouping grouping = id == 0 ? OldFileGrouping::byProject : OldFileGrouping::byFile;
        if (grouping != grouping_) {
            grouping_ = grouping;
            rebuild();
        }
    });
}

void OldLargeView::retire(QWidget* widget) {
    if (widget != nullptr) {
        widget->hide();
        widget->setParent(&retired_);
        widget->deleteLater();
    }
}

void OldLargeView::rebuild() {
    RelativeTimeTicker::shared().keep(header_, [this, home = realHomeDirectoryURL()](Date now) {
        header_->setSubtitle(qtName(OldLargeModel::subtitle(store_.result(), home, now)));
    });
    retire(content_);
    cardList_ = nullptr;
    groups_.clear();
    builtCards_ = 0;
    cards_.clear();
    content_ = store_.result() ? makeResult() : makeNoScan();
    column_->addWidget(content_, 1);
    content_->show();
}

QWidget* OldLargeView::makeNoScan() {
    auto* empty = new EmptyStateView("clock.badge.questionmark", QStringLiteral("No scan loaded"),
                                     QStringLiteral("Scan your Home folder or choose another folder to find "
                                                    "old files."));
    empty->setObjectName(QStringLiteral("noScanLoaded"));
    auto* home = new WorkspaceButton(QStringLiteral("Scan Home Folder"), ButtonEmphasis::secondary,
                                     QStringLiteral("scanHome"));
    connect(home, &QPushButton::clicked, &store_, &ScanStore::scanHome);
    auto* folder = new WorkspaceButton(QStringLiteral("Scan a Folder"), ButtonEmphasis::primary,
                                       QStringLiteral("scanFolder"));
    connect(folder, &QPushButton::clicked, &store_, &ScanStore::chooseFolderAndScan);
    empty->actions()->addWidget(home);
    empty->actions()->addWidget(folder);
    return empty;
}

QWidget* OldLargeView::makeResult() {
    const auto& result = store_.result();
    const auto now = std::chrono::system_clock::now();
    const OldFileList files = OldFileSelection::files(result, minimumAgeDays_, now);
    groups_ = OldFileSelection::groups(result, minimumAgeDays_, grouping_, now, realHomeDirectoryURL());
    const OldLargeModel::Summary figures = OldLargeModel::summary(files, groups_);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("oldLargeResult"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(8);
    column->addWidget(makeSummary(files.size(), groups_.size(), figures.totalBytes, figures.keptBytes,
                                  figures.reviewBytes));
    column->addSpacing(8);
    column->addWidget(makeColumnHeader());
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("oldLargeGroups"));
    cardList_ = new QVBoxLayout(list);
    cardList_->setContentsMargins(0, 0, 0, 0);
    cardList_->setSpacing(8);
    column->addWidget(list);
    buildMoreCards();
    column->addWidget(makeFooter(files.size()));
    if (files.empty()) {
        auto* none = new EmptyStateView("checkmark.circle", QStringLiteral("No matching old files"),
                                        QStringLiteral("Choose a shorter age filter or open another scan."));
        none->setObjectName(QStringLiteral("noMatchingOldFiles"));
        column->addWidget(none);
    }
    column->addStretch();
    scroll->setWidget(inner);
    QScrollBar* bar = scroll->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, scroll, [this, bar] {
        if (bar->value() >= bar->maximum() - bar->pageStep()) {
            buildMoreCards();
        }
    });
    return scroll;
}

void OldLargeView::buildMoreCards() {
    const std::size_t end = std::min(groups_.size(), builtCards_ + cardBatch);
    for (; builtCards_ < end; ++builtCards_) {
        cardList_->addWidget(makeCard(groups_[builtCards_]));
    }
}

QWidget* OldLargeView::makeSummary(std::size_t fileCount, std::size_t groupCount, std::uint64_t totalBytes,
                                   std::uint64_t keptBytes, std::uint64_t reviewBytes) {
    auto* card = new WorkspaceCard(24);
    card->setObjectName(QStringLiteral("oldLargeSummary"));
    // Its legends would take a share of the column's spare height; the stretch below takes it all.
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout;
    row->setSpacing(36);

    auto* totals = new QWidget;
    totals->setFixedWidth(300);
    auto* totalsColumn = new QVBoxLayout(totals);
    totalsColumn->setContentsMargins(0, 0, 0, 0);
    totalsColumn->setSpacing(5);
    totalsColumn->addWidget(
        label(QStringLiteral("Untouched for ") + qtText(OldLargeModel::ageLabel(minimumAgeDays_)),
              workspaceFont(12, QFont::Medium), "untouchedFor", WorkspaceStyle::muted()));
    totalsColumn->addWidget(label(qtText(formatByteCount(totalBytes)), workspaceFont(36, QFont::Bold),
                                  "oldBytes", OldLargeControls::primaryText()));
    totalsColumn->addWidget(label(qtText(OldLargeModel::countLine(fileCount, groupCount)), workspaceFont(12),
                                  "oldCounts", WorkspaceStyle::muted()));
    row->addWidget(totals, 0, Qt::AlignVCenter);

    auto* shares = new QVBoxLayout;
    shares->setSpacing(12);
    auto* bar = new StorageSegments({{static_cast<double>(reviewBytes), WorkspaceStyle::orange()},
                                     {static_cast<double>(keptBytes),
                                      [] {
                                          QColor grey = OldLargeControls::standardGrey();
                                          grey.setAlphaF(0.5F);
                                          return grey;
                                      }()}},
                                    14);
    bar->setObjectName(QStringLiteral("oldLargeShares"));
    shares->addWidget(bar);
    auto* legends = new QHBoxLayout;
    legends->setSpacing(30);
    auto* review = new WorkspaceLegend(QStringLiteral("Your call"), qtText(formatByteCount(reviewBytes)),
                                       WorkspaceStyle::orange());
    review->setObjectName(QStringLiteral("reviewLegend"));
    auto* kept = new WorkspaceLegend(QStringLiteral("Keep"), qtText(formatByteCount(keptBytes)),
                                     OldLargeControls::standardGrey());
    kept->setObjectName(QStringLiteral("keepLegend"));
    legends->addStretch();
    legends->addWidget(review);
    legends->addWidget(kept);
    legends->addStretch();
    shares->addLayout(legends);
    auto* note =
        label(qtText(LinuxWording::onLinux(
                  "Age alone does not make a file safe to remove. App bundles and photo libraries stay "
                  "protected.")),
              workspaceFont(11), "oldLargeNote", WorkspaceStyle::muted());
    // One line that gives way in a narrow window: a wrapping label would ask the card for the height
    // of its narrowest layout.
    note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    shares->addWidget(note);
    row->addLayout(shares, 1);
    row->setAlignment(shares, Qt::AlignVCenter);
    static_cast<QVBoxLayout*>(card->layout())->addLayout(row);
    return card;
}

QWidget* OldLargeView::makeColumnHeader() {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("oldLargeColumns"));
    auto* row = new QHBoxLayout(header);
    // The cards' trailing padding and spacing, so that every column lines up with the cards' cells.
    row->setContentsMargins(24, 0, 20, 0);
    row->setSpacing(OldFileGroupCard::rowSpacing);
    const QFont font = workspaceFont(10, QFont::DemiBold);
    const QColor muted = WorkspaceStyle::muted();
    row->addWidget(label(QStringLiteral("Belongs to"), font, "columnBelongsTo", muted), 1);
    row->addWidget(cell(QStringLiteral("Files"), font, "columnFiles", muted, OldFileGroupCard::filesWidth,
                        Qt::AlignRight));
    row->addWidget(cell(QStringLiteral("Last modified"), font, "columnModified", muted,
                        OldFileGroupCard::modifiedWidth, Qt::AlignRight));
    row->addWidget(
        cell(QStringLiteral("Size"), font, "columnSize", muted, OldFileGroupCard::sizeWidth, Qt::AlignRight));
    row->addWidget(cell(QStringLiteral("Verdict"), font, "columnVerdict", muted,
                        OldFileGroupCard::verdictWidth, Qt::AlignLeft));
    auto* actionColumn = new QWidget;
    actionColumn->setFixedSize(OldFileGroupCard::actionWidth, 1);
    row->addWidget(actionColumn);
    return header;
}

QWidget* OldLargeView::makeFooter(std::size_t oldCount) {
    auto* footer = new DashedOutline;
    footer->setObjectName(QStringLiteral("oldLargeFooter"));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(24, 24, 24, 24);
    row->addWidget(label(qtText(OldLargeModel::footerLine(oldCount, store_.result())), workspaceFont(12),
                         "footerLine", OldLargeControls::secondaryText()));
    row->addStretch();
    auto* open = OldLargeControls::link(QStringLiteral("Open all scan results \u2192"), "openAllResults");
    // Straight to the section: navigating would load the saved Home scan over the one shown here.
    connect(open, &QPushButton::clicked, this, [this] { store_.setSection(AppSection::analyzer); });
    row->addWidget(open);
    return footer;
}

OldFileGroupCard* OldLargeView::makeCard(const OldFileGroup& group) {
    auto* card = new OldFileGroupCard(group, expandedGroups_.contains(group.path));
    connect(card, &OldFileGroupCard::expansionToggled, this, &OldLargeView::toggleExpansion);
    connect(card, &OldFileGroupCard::reviewFilesRequested, this, &OldLargeView::review);
    connect(card, &OldFileGroupCard::revealRequested, this,
            [](const QString& path) { PlatformActions::showInFileManager(utf8Text(path)); });
    cards_[group.path] = card;
    return card;
}

void OldLargeView::toggleExpansion(const QString& path) {
    const std::string key = utf8Text(path);
    if (expandedGroups_.erase(key) == 0) {
        expandedGroups_.insert(key);
    }
    const auto found = cards_.find(key);
    if (found == cards_.end()) {
        return;
    }
    OldFileGroupCard* old = found->second;
    OldFileGroupCard* card = makeCard(old->group());
    // The layout hands back the old widget's item, which is ours to delete.
    delete old->parentWidget()->layout()->replaceWidget(old, card);
    card->show();
    retire(old);
}

void OldLargeView::review(const OldFileGroup& group) {
    // The sheet opens at once and shows the group's files as soon as the store has checked them.
    store_.queueCleanupCandidates(OldLargeModel::candidates(group));
    showingCleanup_ = true;
    Q_EMIT reviewRequested();
}

void OldLargeView::reviewDismissed() {
    showingCleanup_ = false;
}

} // namespace sorvane
