#include "ScrollStrip.h"

#include <QButtonGroup>
#include <QSignalBlocker>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <sorvane/views/browser/ResultsSummaryBar.h>
#include <sorvane/views/kit/LayoutRemoval.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {

constexpr int pickerWidth = 450;

QLabel* plainLabel(const QString& text, TextStyle style) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(workspaceFont(style));
    return label;
}

} // namespace

ResultsSummaryBar::ResultsSummaryBar(ResultsMode initial, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("summaryBar"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(14, 14, 14, 14);
    stack->setSpacing(10);

    auto* pickerRow = new QHBoxLayout;
    pickerRow->setSpacing(10);
    QLabel* view = plainLabel(QStringLiteral("View"), TextStyle::caption);
    WorkspaceStyle::setTextColor(*view, WorkspaceStyle::muted());
    pickerRow->addWidget(view);
    auto* picker = new QWidget;
    picker->setObjectName(QStringLiteral("modePicker"));
    picker->setAccessibleName(QStringLiteral("View"));
    picker->setMaximumWidth(pickerWidth);
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    modes_ = new QButtonGroup(this);
    modes_->setExclusive(true);
    for (const ResultsMode mode : allCases<ResultsMode>()) {
        auto* segment = new QToolButton;
        segment->setObjectName(QStringLiteral("mode.") + qtText(rawValue(mode)));
        segment->setText(qtText(title(mode)));
        segment->setAccessibleName(qtText(title(mode)));
        segment->setCheckable(true);
        segment->setChecked(mode == initial);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        modes_->addButton(segment, static_cast<int>(mode));
        segments->addWidget(segment);
    }
    // The chosen segment stands out as the selection does everywhere else.
    picker->setStyleSheet(
        QStringLiteral("QToolButton:checked { background: %1; color: white; border-radius: 4px; }")
            .arg(WorkspaceStyle::blue().name()));
    // Toggled, not clicked: a screen reader's toggle action checks a segment without a click.
    connect(modes_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            Q_EMIT modeChosen(static_cast<ResultsMode>(id));
        }
    });
    pickerRow->addWidget(picker, 1);
    pickerRow->addStretch(0);
    stack->addLayout(pickerRow);

    const ScrollStrip figures = makeScrollStrip(22);
    QScrollArea* strip = figures.area;
    strip->setObjectName(QStringLiteral("summaryFigures"));
    figureRow_ = figures.row;
    figureRow_->addStretch(1);
    strip->setFixedHeight(QFontMetrics{workspaceFont(TextStyle::caption)}.height() + 2 +
                          QFontMetrics{workspaceFont(TextStyle::headline)}.height() + 4);
    stack->addWidget(strip);
}

void ResultsSummaryBar::setFigures(const std::vector<SummaryFigure>& figures) {
    if (figures == shown_) {
        return;
    }
    shown_ = figures;
    removeLayoutItems(*figureRow_);
    for (const SummaryFigure& figure : figures) {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("figure"));
        box->setAccessibleName(qtText(figure.title));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        QLabel* title = plainLabel(qtText(figure.title), TextStyle::caption);
        title->setObjectName(QStringLiteral("figureTitle"));
        WorkspaceStyle::setTextColor(*title, WorkspaceStyle::muted());
        column->addWidget(title);
        QLabel* value = plainLabel(qtText(figure.value), TextStyle::headline);
        value->setObjectName(QStringLiteral("figureValue"));
        column->addWidget(value);
        figureRow_->addWidget(box);
        box->show();
    }
    figureRow_->addStretch(1);
}

void ResultsSummaryBar::setMode(ResultsMode mode) {
    if (QAbstractButton* segment = modes_->button(static_cast<int>(mode))) {
        const QSignalBlocker quiet{modes_}; // showing the mode is not choosing it
        segment->setChecked(true);
    }
}

void ResultsSummaryBar::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    painter.fillRect(rect(), WorkspaceStyle::panel());
}

} // namespace sorvane
