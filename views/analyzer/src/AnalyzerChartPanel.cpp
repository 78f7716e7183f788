#include "AnalyzerLabel.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <sorvane/core/Format.h>
#include <sorvane/views/analyzer/AnalyzerChartPanel.h>
#include <sorvane/views/analyzer/AnalyzerColor.h>
#include <sorvane/views/analyzer/AnalyzerMap.h>
#include <sorvane/views/analyzer/AnalyzerRings.h>
#include <sorvane/views/analyzer/AnalyzerScreenModel.h>
#include <sorvane/views/kit/EmptyStateView.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/UntrustedText.h>
#include <sorvane/views/kit/WorkspaceCard.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {

constexpr int chipMinimumWidth = 180;
constexpr int chipMaximumWidth = 250;
constexpr int chipSpacing = 6;

// A clickable row or chip that paints an item: its colour mark, its title (elided in the middle) and its
// size. The whole padded rectangle takes clicks.
class ItemButton final : public QAbstractButton {
public:
    enum class Look { row, chip };

    ItemButton(const AnalyzerItem& item, Look look, bool selected)
        : title_(qtText(item.title))
        , size_(qtText(formatByteCount(item.size)))
        , color_(analyzerColor(item.kind))
        , look_(look)
        , selected_(selected) {
        setObjectName(look == Look::row ? QStringLiteral("analyzerListRow") : QStringLiteral("analyzerChip"));
        setAccessibleName(title_ + QStringLiteral(", ") + size_);
        setToolTip(UntrustedText::toolTip(title_));
        setCursor(Qt::PointingHandCursor);
        setFont(look == Look::row ? workspaceFont(TextStyle::body) : workspaceFont(10, QFont::Medium));
        setSizePolicy(look == Look::row ? QSizePolicy::Expanding : QSizePolicy::Preferred,
                      QSizePolicy::Fixed);
    }

    [[nodiscard]] bool isSelected() const noexcept { return selected_; }

    [[nodiscard]] QSize sizeHint() const override {
        const QFontMetrics metrics{font()};
        if (look_ == Look::row) {
            return {200, metrics.height() + 24};
        }
        return {metrics.horizontalAdvance(title_) + metrics.horizontalAdvance(sizeText()) + 7 + 10 + 18,
                metrics.height() + 12};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter{this};
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds{rect()};
        const QFontMetricsF metrics{font()};
        if (look_ == Look::row) {
            if (selected_) {
                QColor tint = WorkspaceStyle::blue();
                tint.setAlphaF(0.16F);
                painter.fillRect(bounds, tint);
            }
            const QRectF content = bounds.adjusted(12, 12, -12, -12);
            QPainterPath mark;
            mark.addRoundedRect(QRectF{content.left(), content.center().y() - 6, 12, 12}, 3, 3);
            painter.fillPath(mark, color_);
            QFont bold = font();
            bold.setBold(true);
            const double sizeWidth = QFontMetricsF{bold}.horizontalAdvance(size_);
            painter.setFont(bold);
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(content, Qt::AlignRight | Qt::AlignVCenter, size_);
            painter.setFont(font());
            const QRectF titleRect{content.left() + 12 + 8, content.top(),
                                   content.width() - 20 - sizeWidth - 12, content.height()};
            painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(title_, Qt::ElideMiddle, titleRect.width()));
            return;
        }
        QPainterPath capsule;
        capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
        painter.fillPath(capsule, QColor::fromRgbF(1, 1, 1, 0.045F));
        const QRectF content = bounds.adjusted(9, 6, -9, -6);
        QPainterPath dot;
        dot.addEllipse(QRectF{content.left(), content.center().y() - 3.5, 7, 7});
        painter.fillPath(dot, color_);
        const QString size = sizeText();
        const double sizeWidth = metrics.horizontalAdvance(size);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(content, Qt::AlignRight | Qt::AlignVCenter, size);
        const QRectF titleRect{content.left() + 12, content.top(), content.width() - 12 - sizeWidth - 5,
                               content.height()};
        painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(title_, Qt::ElideMiddle, titleRect.width()));
    }

private:
    [[nodiscard]] QString sizeText() const { return QStringLiteral("\u00B7 ") + size_; }

    QString title_;
    QString size_;
    QColor color_;
    Look look_;
    bool selected_;
};

} // namespace

AnalyzerChartPanel::AnalyzerChartPanel(const std::vector<AnalyzerItem>& items, std::uint64_t total,
                                       AnalyzerMode mode, const std::optional<std::string>& selectedID,
                                       QWidget* parent)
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

    if (items.empty()) {
        auto* empty = new EmptyStateView("magnifyingglass", QStringLiteral("No matching files"), {});
        empty->setObjectName(QStringLiteral("chartEmpty"));
        column->addWidget(empty, 1);
        return;
    }
    const auto select = [this](const QString& id) { Q_EMIT itemSelected(id); };
    switch (mode) {
    case AnalyzerMode::map: {
        auto* map = new AnalyzerMap;
        map->setContent(AnalyzerScreenModel::mapTree(items, total), items,
                        AnalyzerScreenModel::mapSelection(items, selectedID));
        connect(map, &AnalyzerMap::itemSelected, this, select);
        column->addWidget(map, 1);
        break;
    }
    case AnalyzerMode::rings: {
        auto* rings = new AnalyzerRings;
        rings->setContent(items, total, selectedID);
        connect(rings, &AnalyzerRings::itemSelected, this, select);
        column->addWidget(rings, 1);
        break;
    }
    case AnalyzerMode::list:
        column->addWidget(list(items, selectedID), 1);
        break;
    }
    const auto chipItems = AnalyzerScreenModel::chips(items);
    if (!chipItems.empty()) {
        auto* grid = new QWidget;
        grid->setObjectName(QStringLiteral("analyzerChips"));
        chipGrid_ = new QGridLayout(grid);
        chipGrid_->setContentsMargins(0, 0, 0, 0);
        chipGrid_->setVerticalSpacing(chipSpacing);
        chipGrid_->setHorizontalSpacing(chipSpacing);
        for (const AnalyzerItem& item : chipItems) {
            chips_.push_back(chip(item));
        }
        arrangeChips();
        column->addWidget(grid);
    }
}

QWidget* AnalyzerChartPanel::list(const std::vector<AnalyzerItem>& items,
                                  const std::optional<std::string>& selectedID) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("analyzerList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows = new QWidget;
    auto* stack = new QVBoxLayout(rows);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    for (const AnalyzerItem& item : items) {
        auto* row = new ItemButton(item, ItemButton::Look::row, selectedID == item.id);
        const QString id = qtText(item.id);
        connect(row, &QAbstractButton::clicked, this, [this, id] { Q_EMIT itemSelected(id); });
        stack->addWidget(row);
        auto* divider = new QWidget;
        divider->setFixedHeight(1);
        WorkspaceStyle::fillBackground(*divider, WorkspaceStyle::border());
        stack->addWidget(divider);
    }
    stack->addStretch(1);
    setTransparentWidget(*scroll, rows);
    return scroll;
}

QWidget* AnalyzerChartPanel::chip(const AnalyzerItem& item) {
    auto* button = new ItemButton(item, ItemButton::Look::chip, false);
    button->setMaximumWidth(chipMaximumWidth);
    const QString id = qtText(item.id);
    connect(button, &QAbstractButton::clicked, this, [this, id] { Q_EMIT itemSelected(id); });
    return button;
}

void AnalyzerChartPanel::arrangeChips() {
    if (chipGrid_ == nullptr) {
        return;
    }
    const int available = std::max(width() - 32, chipMinimumWidth);
    const int columns = std::max(1, (available + chipSpacing) / (chipMinimumWidth + chipSpacing));
    if (columns == chipColumns_) {
        return;
    }
    chipColumns_ = columns;
    for (QWidget* chip : chips_) {
        chipGrid_->removeWidget(chip);
    }
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        const int index = static_cast<int>(i);
        chipGrid_->addWidget(chips_[i], index / columns, index % columns, Qt::AlignLeft);
    }
    chipGrid_->setColumnStretch(columns, 1);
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
