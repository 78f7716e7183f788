#include <sorvane/views/charts/CategoryLegendView.h>

#include "ChartColours.h"

#include <sorvane/views/kit/CategoryVisuals.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace sorvane {
namespace {

constexpr int horizontalPadding = 14;
constexpr int verticalPadding = 10;
constexpr int entrySpacing = 14;
constexpr int dotSpacing = 6;
constexpr int dotSize = 8;

class Dot final : public QWidget {
public:
    explicit Dot(QColor colour)
        : colour_(std::move(colour)) {
        setFixedSize(dotSize, dotSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter{this};
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour_);
        painter.drawEllipse(QRectF{rect()});
    }

private:
    QColor colour_;
};

QWidget* entry(FileCategory category) {
    auto* widget = new QWidget;
    widget->setObjectName(QStringLiteral("charts.legend.") + qtText(rawValue(category)));
    const QString title = qtText(CategoryVisuals::title(category));
    widget->setAccessibleName(title);
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(dotSpacing);
    row->addWidget(new Dot(ChartColours::category(category, 1)), 0, Qt::AlignVCenter);
    auto* label = new QLabel(title);
    label->setTextFormat(Qt::PlainText);
    label->setFont(workspaceFont(TextStyle::caption));
    WorkspaceStyle::setTextColor(*label, WorkspaceStyle::muted());
    row->addWidget(label, 0, Qt::AlignVCenter);
    return widget;
}

} // namespace

CategoryLegendView::CategoryLegendView(QWidget* parent)
    : CategoryLegendView({}, parent) {}

CategoryLegendView::CategoryLegendView(std::vector<FileCategory> categories, QWidget* parent)
    : QScrollArea(parent) {
    setObjectName(QStringLiteral("charts.legend"));
    setAccessibleName(QStringLiteral("Category legend"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The bar material of toolbars.
    WorkspaceStyle::fillBackground(*viewport(), WorkspaceStyle::panel());
    setCategories(std::move(categories));
}

void CategoryLegendView::setCategories(std::vector<FileCategory> categories) {
    categories_ = std::move(categories);
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("charts.legend.strip"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    row->setSpacing(entrySpacing);
    row->setSizeConstraint(QLayout::SetFixedSize);
    for (const FileCategory category : categories_) {
        row->addWidget(entry(category), 0, Qt::AlignVCenter);
    }
    setWidget(strip); // deletes the previous strip
    updateGeometry();
}

QSize CategoryLegendView::sizeHint() const {
    const QWidget* strip = widget();
    return strip != nullptr ? strip->sizeHint() : QSize{2 * horizontalPadding, 2 * verticalPadding};
}

QSize CategoryLegendView::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void CategoryLegendView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    const int steps = delta.x() != 0 ? delta.x() : delta.y();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - steps / 2);
    event->accept();
}

} // namespace sorvane
