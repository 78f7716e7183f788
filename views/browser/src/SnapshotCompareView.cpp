#include "ScrollStrip.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <sorvane/views/browser/CompareRows.h>
#include <sorvane/views/browser/SnapshotCompareView.h>
#include <sorvane/views/kit/RelativeTimeTicker.h>
#include <sorvane/views/kit/DateFormat.h>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {

QColor toneColor(ChangeTone tone) {
    switch (tone) {
    case ChangeTone::grew:
        return WorkspaceStyle::orange();
    case ChangeTone::shrank:
        return WorkspaceStyle::green();
    case ChangeTone::same:
        return WorkspaceStyle::muted();
    }
    return WorkspaceStyle::muted();
}

QColor tertiary() {
    QColor color = WorkspaceStyle::muted();
    color.setAlphaF(0.7F);
    return color;
}

QLabel* label(const QString& text, TextStyle style, const QColor& color, const char* name = nullptr) {
    auto* shown = new QLabel(text);
    shown->setTextFormat(Qt::PlainText);
    shown->setFont(workspaceFont(style));
    WorkspaceStyle::setTextColor(*shown, color);
    if (name != nullptr) {
        shown->setObjectName(QLatin1String(name));
    }
    return shown;
}

QWidget* figure(const CompareFigure& shown) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("compareFigure"));
    box->setAccessibleName(qtText(shown.title));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(label(qtText(shown.title), TextStyle::caption, WorkspaceStyle::muted()), 0,
                      Qt::AlignRight);
    column->addWidget(
        label(qtText(shown.value), TextStyle::headline, toneColor(shown.tone), "compareFigureValue"), 0,
        Qt::AlignRight);
    return box;
}

QWidget* rowWidget(const CompareRow& row) {
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("compareRow"));
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(7);
    auto* icon = new QLabel;
    icon->setPixmap(SymbolIcons::icon(row.icon).pixmap(14, 14));
    icon->setFixedWidth(16);
    layout->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* title = new ElidedLabel(qtName(row.title));
    title->setFont(workspaceFont(TextStyle::caption));
    texts->addWidget(title);
    auto* subtitle = new ElidedLabel(qtName(row.subtitle));
    subtitle->setFont(workspaceFont(TextStyle::caption2));
    subtitle->setTextColor(tertiary());
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    layout->addSpacing(8);
    QLabel* value = label(qtText(row.value), TextStyle::caption, toneColor(row.tone), "compareRowValue");
    QFont bold = value->font();
    bold.setWeight(QFont::DemiBold);
    value->setFont(bold);
    layout->addWidget(value);
    return line;
}

QWidget* section(const CompareSection& shown) {
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("compareSection"));
    block->setAccessibleName(qtText(shown.title));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel* title = label(qtText(shown.title), TextStyle::caption, WorkspaceStyle::muted());
    QFont bold = title->font();
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    column->addWidget(title);
    if (shown.rows.empty()) {
        column->addWidget(label(qtText(shown.emptyTitle), TextStyle::caption, tertiary(), "compareEmpty"));
    }
    for (const CompareRow& row : shown.rows) {
        column->addWidget(rowWidget(row));
    }
    column->addStretch(1);
    return block;
}

} // namespace

SnapshotCompareView::SnapshotCompareView(const SnapshotComparison& comparison, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("snapshotCompare"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(14, 12, 14, 12);
    stack->setSpacing(10);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(3);
    heading->addWidget(label(QStringLiteral("Compared with previous scan"), TextStyle::headline,
                             palette().color(QPalette::WindowText)));
    QLabel* previous = label(QString{}, TextStyle::caption, WorkspaceStyle::muted(), "comparePreviousDate");
    RelativeTimeTicker::shared().keepText(previous, [at = comparison.previousScannedAt](Date now) {
        return qtText(DateFormat::relative(at, now));
    });
    heading->addWidget(previous);
    stack->addLayout(heading);

    const ScrollStrip figures = makeScrollStrip(24);
    for (const CompareFigure& shown : CompareRows::figures(comparison)) {
        figures.row->addWidget(figure(shown), 0, Qt::AlignTop);
    }
    figures.row->addStretch(1);
    QScrollArea* strip = figures.area;
    strip->setFixedHeight(strip->widget()->sizeHint().height());
    stack->addWidget(strip);

    grid_ = new QGridLayout;
    grid_->setVerticalSpacing(18);
    const auto blocks = CompareRows::sections(comparison);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        sections_[i] = section(blocks[i]);
    }
    stack->addLayout(grid_);
    layOutSections(1);
}

void SnapshotCompareView::layOutSections(int columns) {
    if (columns == columns_) {
        return;
    }
    columns_ = columns;
    for (QWidget* block : sections_) {
        grid_->removeWidget(block);
    }
    for (int c = 0; c < 3; ++c) {
        grid_->setColumnStretch(c, c < columns ? 1 : 0);
    }
    for (int i = 0; i < 3; ++i) {
        grid_->addWidget(sections_[static_cast<std::size_t>(i)], i / columns, i % columns, Qt::AlignTop);
    }
}

void SnapshotCompareView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int room = event->size().width() - 28;
    const int spacing = grid_->horizontalSpacing() > 0 ? grid_->horizontalSpacing() : 6;
    layOutSections(std::clamp((room + spacing) / (minimumColumnWidth + spacing), 1, 3));
}

void SnapshotCompareView::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    painter.fillRect(rect(), WorkspaceStyle::panel());
}

} // namespace sorvane
