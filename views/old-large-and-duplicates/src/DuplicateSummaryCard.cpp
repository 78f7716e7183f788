#include "DuplicateWidgets.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <sorvane/core/Format.h>
#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceCard.h>
#include <sorvane/views/kit/WorkspaceStyle.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateFinderModel.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateSummaryCard.h>

namespace sorvane {
namespace {

QLabel* mutedLabel(int pixelSize, QFont::Weight weight = QFont::Normal) {
    return DuplicateWidgets::plainLabel({}, workspaceFont(pixelSize, weight), WorkspaceStyle::muted());
}

} // namespace

DuplicateSummaryCard::DuplicateSummaryCard(ScanStore& store, QWidget* parent)
    : QWidget(parent)
    , store_(store) {
    setObjectName(QStringLiteral("duplicateSummary"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(40);

    auto* metrics = new QWidget;
    metrics->setFixedWidth(255);
    auto* metricsColumn = new QVBoxLayout(metrics);
    metricsColumn->setContentsMargins(0, 0, 0, 0);
    metricsColumn->setSpacing(5);
    auto* metricsTitle = mutedLabel(12, QFont::Medium);
    metricsTitle->setText(QStringLiteral("Extra copies"));
    metricsColumn->addWidget(metricsTitle);
    extraBytes_ = new QLabel;
    extraBytes_->setObjectName(QStringLiteral("extraBytes"));
    extraBytes_->setTextFormat(Qt::PlainText);
    extraBytes_->setFont(workspaceFont(36, QFont::Bold));
    metricsColumn->addWidget(extraBytes_);
    extraCopies_ = mutedLabel(12);
    extraCopies_->setObjectName(QStringLiteral("extraCopies"));
    metricsColumn->addWidget(extraCopies_);
    row->addWidget(metrics);

    auto* policy = new QVBoxLayout;
    policy->setSpacing(9);
    auto* policyTitle = mutedLabel(12, QFont::Medium);
    policyTitle->setText(QStringLiteral("Which copy to keep"));
    policy->addWidget(policyTitle);
    auto* picker = new QWidget;
    picker->setObjectName(QStringLiteral("keeperPolicy"));
    picker->setAccessibleName(QStringLiteral("Which copy to keep"));
    picker->setMaximumWidth(370);
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    picker->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid %1; padding: 4px 8px; background: %2; }"
                       "QToolButton:checked { background: %3; color: white; }")
            .arg(WorkspaceStyle::border().name(), WorkspaceStyle::inset().name(),
                 WorkspaceStyle::blue().name()));
    auto* group = new QButtonGroup(picker);
    group->setExclusive(true);
    for (const auto choice : allCases<DuplicateSelectionPolicy>()) {
        auto* segment = new QToolButton;
        const QString title = qtText(rawValue(choice));
        segment->setObjectName(QStringLiteral("keeperPolicySegment"));
        segment->setText(title);
        segment->setAccessibleName(title);
        segment->setCheckable(true);
        segment->setFont(workspaceFont(12));
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        group->addButton(segment);
        segments->addWidget(segment);
        segments_.emplace(choice, segment);
        // Only a change of the store's policy re-chooses the keepers (the card watches the store).
        // Toggled, not clicked: a screen reader's toggle action checks a segment without a click.
        connect(segment, &QToolButton::toggled, this, [this, choice](bool checked) {
            if (checked) {
                store_.setDuplicateSelectionPolicy(choice);
            }
        });
    }
    // Aligned, so that its maximum width does not cap the whole column.
    policy->addWidget(picker, 0, Qt::AlignLeft);
    explanation_ = mutedLabel(11);
    explanation_->setObjectName(QStringLiteral("policyExplanation"));
    explanation_->setWordWrap(true);
    policy->addWidget(explanation_);
    row->addLayout(policy, 1);

    junkCard_ = new DuplicateWidgets::FilledPanel(WorkspaceStyle::inset(), 11);
    junkCard_->setObjectName(QStringLiteral("junkCard"));
    junkCard_->setFixedWidth(230);
    auto* junkColumn = new QVBoxLayout(junkCard_);
    junkColumn->setContentsMargins(14, 14, 14, 14);
    junkColumn->setSpacing(8);
    junkText_ = new QLabel;
    junkText_->setObjectName(QStringLiteral("junkText"));
    junkText_->setTextFormat(Qt::PlainText);
    junkText_->setFont(workspaceFont(12));
    junkText_->setWordWrap(true);
    junkColumn->addWidget(junkText_);
    auto* openJunk = new QPushButton(QStringLiteral("Open Junk \u2192"));
    openJunk->setObjectName(QStringLiteral("openJunk"));
    openJunk->setAccessibleName(QStringLiteral("Open Junk"));
    openJunk->setFlat(true);
    openJunk->setCursor(Qt::PointingHandCursor);
    openJunk->setFont(workspaceFont(12));
    openJunk->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; text-align: left; color: %1; }")
            .arg(WorkspaceStyle::blue().name()));
    connect(openJunk, &QPushButton::clicked, this, [this] { store_.navigate(AppSection::junk); });
    junkColumn->addWidget(openJunk, 0, Qt::AlignLeft);
    row->addWidget(junkCard_, 0, Qt::AlignVCenter);

    // The policy is applied on every change after the card is built, never for the value it finds.
    connect(&store_, &ScanStore::duplicateSelectionPolicyChanged, this, [this] {
        // The figures follow the result, which the screen refreshes the card for.
        store_.applyDuplicatePolicy(store_.duplicateSelectionPolicy());
        refreshPolicy();
    });
    connect(&store_, &ScanStore::quickCategoriesChanged, this, &DuplicateSummaryCard::refresh);
    // The figures come with the screen's first refresh: summing a large result twice costs time.
    refreshPolicy();
}

void DuplicateSummaryCard::refresh() {
    const auto& result = store_.duplicateResult();
    const std::uint64_t extra = result ? store_.duplicateWastedBytes() : 0;
    extraBytes_->setText(qtText(formatByteCount(extra)));
    extraCopies_->setText(result ? qtText(DuplicateFinderModel::extraCopiesLine(*result)) : QString{});
    const auto junk = DuplicateFinderModel::junkCardBytes(store_.quickCategories(), extra);
    junkCard_->setVisible(junk.has_value());
    if (junk) {
        junkText_->setText(qtText(DuplicateFinderModel::junkCardText(*junk)));
    }
    refreshPolicy();
}

void DuplicateSummaryCard::refreshPolicy() {
    const auto current = store_.duplicateSelectionPolicy();
    segments_.at(current)->setChecked(true);
    explanation_->setText(qtText(DuplicateFinderModel::policyExplanation(current)));
}

void DuplicateSummaryCard::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    WorkspaceCard::paintCard(painter, rect());
}

} // namespace sorvane
