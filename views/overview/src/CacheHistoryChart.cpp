#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <sorvane/core/Format.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/WorkspaceStyle.h>
#include <sorvane/views/overview/CacheHistoryChart.h>

namespace sorvane {
namespace {

// Each bar fills this share of its slot, as chart bars on a category axis do.
constexpr double barShare = 0.6;
constexpr double widestBar = 32;

} // namespace

CacheHistoryChart::CacheHistoryChart(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("cacheHistoryChart"));
    setAccessibleName(QStringLiteral("Size at each scan"));
    setFixedHeight(58);
}

void CacheHistoryChart::setBars(std::vector<JunkModel::HistoryBar> bars) {
    bars_ = std::move(bars);
    update();
}

QRectF CacheHistoryChart::barRect(std::size_t index) const {
    std::uint64_t highest = 0;
    for (const auto& bar : bars_) {
        highest = std::max(highest, bar.total());
    }
    if (index >= bars_.size() || highest == 0) {
        return {};
    }
    const double slot = width() / static_cast<double>(bars_.size());
    const double barWidth = std::min(slot * barShare, widestBar);
    const double barHeight =
        height() * (static_cast<double>(bars_[index].total()) / static_cast<double>(highest));
    return QRectF{slot * static_cast<double>(index) + (slot - barWidth) / 2, height() - barHeight, barWidth,
                  barHeight};
}

void CacheHistoryChart::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    QColor gray{142, 142, 147};
    gray.setAlphaF(0.55F);
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        const QRectF whole = barRect(i);
        const JunkModel::HistoryBar& bar = bars_[i];
        const std::uint64_t total = bar.total();
        double bottom = whole.bottom();
        for (std::size_t part = 0; part < bar.sizes.size() && total > 0; ++part) {
            const double partHeight =
                whole.height() * (static_cast<double>(bar.sizes[part]) / static_cast<double>(total));
            painter.fillRect(QRectF{whole.left(), bottom - partHeight, whole.width(), partHeight},
                             bar.latest == part ? WorkspaceStyle::orange() : gray);
            bottom -= partHeight;
        }
    }
}

bool CacheHistoryChart::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        for (std::size_t i = 0; i < bars_.size(); ++i) {
            if (barRect(i).contains(help->pos())) {
                QToolTip::showText(help->globalPos(),
                                   qtText(bars_[i].label + " \u00B7 " + formatByteCount(bars_[i].total())),
                                   this);
                return true;
            }
        }
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace sorvane
