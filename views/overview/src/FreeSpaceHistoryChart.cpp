#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceStyle.h>
#include <sorvane/views/overview/FreeSpaceHistoryChart.h>

namespace sorvane {
namespace {

constexpr int axisLabelWidth = 36;
constexpr int axisLabelHeight = 18;
constexpr auto week = std::chrono::days{7};

qint64 msOf(Date date) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
}

} // namespace

FreeSpaceHistoryChart::FreeSpaceHistoryChart(std::vector<DashboardModel::ChartPoint> points, QWidget* parent)
    : QWidget(parent)
    , points_(std::move(points)) {
    setObjectName(QStringLiteral("overview.historyChart"));
    // A reading plotted at "now" for want of a date must not send the line back and forth.
    std::stable_sort(points_.begin(), points_.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
}

std::vector<double> FreeSpaceHistoryChart::gigabyteTicks(double highest) {
    const double top = std::max({highest, DashboardModel::lowSpaceGigabytes, 1.0});
    const double rough = top / 4;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (step >= rough) {
            break;
        }
    }
    std::vector<double> ticks;
    for (double value = 0; ticks.empty() || ticks.back() < top; value += step) {
        ticks.push_back(value);
    }
    return ticks;
}

void FreeSpaceHistoryChart::paintEvent(QPaintEvent*) {
    if (points_.empty()) {
        return;
    }
    QPainter painter{this};
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot{0.5, 4, width() - axisLabelWidth - 0.5, height() - axisLabelHeight - 4.0};
    if (plot.width() <= 1 || plot.height() <= 1) {
        return;
    }
    double highest = 0;
    for (const auto& point : points_) {
        highest = std::max(highest, point.gigabytes);
    }
    const std::vector<double> ticks = gigabyteTicks(highest);
    const double top = ticks.back();
    const Date first = points_.front().x;
    const Date last = std::max(points_.back().x, first + std::chrono::days{1});
    const auto xOf = [&](Date date) {
        const double share =
            std::chrono::duration<double>(date - first) / std::chrono::duration<double>(last - first);
        return plot.left() + share * plot.width();
    };
    const auto yOf = [&](double gigabytes) { return plot.bottom() - gigabytes / top * plot.height(); };

    painter.setFont(workspaceFont(TextStyle::caption2));
    QColor grid = WorkspaceStyle::border();
    for (const double tick : ticks) {
        const double y = yOf(tick);
        painter.setPen(QPen{grid, 1});
        painter.drawLine(QPointF{plot.left(), y}, QPointF{plot.right(), y});
        painter.setPen(WorkspaceStyle::muted());
        painter.drawText(QRectF{plot.right() + 6, y - 8, axisLabelWidth - 6.0, 16},
                         Qt::AlignLeft | Qt::AlignVCenter, QLocale{}.toString(tick, 'g', 6));
    }
    for (Date mark = first; mark <= last; mark += week) {
        const QDate day = QDateTime::fromMSecsSinceEpoch(msOf(mark)).date();
        const double x = xOf(mark);
        painter.drawText(QRectF{x, plot.bottom() + 2, 60, axisLabelHeight - 2.0},
                         Qt::AlignLeft | Qt::AlignVCenter, QLocale{}.toString(day, QStringLiteral("MMM d")));
    }

    QPainterPath line;
    for (const auto& point : points_) {
        const QPointF at{xOf(point.x), yOf(point.gigabytes)};
        if (line.elementCount() == 0) {
            line.moveTo(at);
        } else {
            line.lineTo(at);
        }
    }
    QPainterPath area = line;
    area.lineTo(QPointF{xOf(points_.back().x), plot.bottom()});
    area.lineTo(QPointF{xOf(points_.front().x), plot.bottom()});
    area.closeSubpath();
    QLinearGradient fill{plot.topLeft(), plot.bottomLeft()};
    QColor blue = WorkspaceStyle::blue();
    blue.setAlphaF(0.3F);
    fill.setColorAt(0, blue);
    blue.setAlphaF(0);
    fill.setColorAt(1, blue);
    painter.fillPath(area, fill);
    painter.setPen(QPen{WorkspaceStyle::blue(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin});
    painter.drawPath(line);

    QPen rule{WorkspaceStyle::orange(), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin};
    rule.setMiterLimit(10);
    rule.setDashPattern({3, 4});
    painter.setPen(rule);
    const double ruleY = yOf(DashboardModel::lowSpaceGigabytes);
    painter.drawLine(QPointF{plot.left(), ruleY}, QPointF{plot.right(), ruleY});
}

} // namespace sorvane
