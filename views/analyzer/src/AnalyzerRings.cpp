#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>
#include <sorvane/core/Format.h>
#include <sorvane/views/analyzer/AnalyzerColor.h>
#include <sorvane/views/analyzer/AnalyzerRings.h>
#include <sorvane/views/analyzer/AnalyzerScreenModel.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {

constexpr double innerRatio = 0.6;
constexpr double angularInset = 1; // points along the outer edge, between neighbours
constexpr double margin = 4;

// Degrees clockwise from 12 o'clock of a point, in [0, 360).
double clockwiseDegrees(QPointF fromCentre) {
    const double degrees = std::atan2(fromCentre.x(), -fromCentre.y()) * 180 / std::numbers::pi;
    return degrees < 0 ? degrees + 360 : degrees;
}

} // namespace

AnalyzerRings::AnalyzerRings(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("analyzerRings"));
    setAccessibleName(QStringLiteral("Largest items rings"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumHeight(160);
}

void AnalyzerRings::setContent(std::vector<AnalyzerItem> items, std::uint64_t total,
                               std::optional<std::string> selectedID) {
    items_ = std::move(items);
    total_ = total;
    selectedID_ = std::move(selectedID);
    // New content starts without a pointed-at value, as the rings did when they were made per drawing.
    angle_.reset();
    update();
}

double AnalyzerRings::outerRadius() const {
    return std::max(std::min(width(), height()) / 2.0 - margin, 0.0);
}

double AnalyzerRings::sizeSum() const {
    double sum = 0;
    for (const AnalyzerItem& item : items_) {
        sum += static_cast<double>(item.size);
    }
    return sum;
}

double AnalyzerRings::sectorOpacity(const AnalyzerItem& item) const {
    return !selectedID_ || *selectedID_ == item.id ? 1.0 : 0.65;
}

std::optional<double> AnalyzerRings::valueAt(QPointF point) const {
    const QPointF fromCentre = point - QRectF{rect()}.center();
    const double distance = std::hypot(fromCentre.x(), fromCentre.y());
    const double outer = outerRadius();
    if (outer <= 0 || distance > outer || distance < outer * innerRatio) {
        return std::nullopt;
    }
    return clockwiseDegrees(fromCentre) / 360 * sizeSum();
}

void AnalyzerRings::choose(std::optional<double> value) {
    if (value == angle_) {
        return;
    }
    angle_ = value;
    if (!value) {
        return;
    }
    if (const auto id = AnalyzerScreenModel::ringSelection(items_, *value)) {
        Q_EMIT itemSelected(qtText(*id));
    }
}

void AnalyzerRings::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        choose(valueAt(event->position()));
    }
    QWidget::mouseReleaseEvent(event);
}

void AnalyzerRings::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF{rect()}.center();
    const double outer = outerRadius();
    const double sum = sizeSum();
    if (outer > 0 && sum > 0) {
        const QRectF outerBox{centre.x() - outer, centre.y() - outer, 2 * outer, 2 * outer};
        const double inner = outer * innerRatio;
        const QRectF innerBox{centre.x() - inner, centre.y() - inner, 2 * inner, 2 * inner};
        const double insetDegrees = items_.size() > 1 ? angularInset / outer * 180 / std::numbers::pi : 0;
        double start = 0; // degrees clockwise from 12 o'clock
        for (const AnalyzerItem& item : items_) {
            const double span = static_cast<double>(item.size) / sum * 360;
            const double from = start + insetDegrees / 2;
            const double sweep = std::max(span - insetDegrees, 0.0);
            start += span;
            if (sweep <= 0) {
                continue;
            }
            // Qt counts counter-clockwise from 3 o'clock.
            QPainterPath sector;
            sector.arcMoveTo(outerBox, 90 - from);
            sector.arcTo(outerBox, 90 - from, -sweep);
            sector.arcTo(innerBox, 90 - from - sweep, sweep);
            sector.closeSubpath();
            QColor fill = analyzerColor(item.kind);
            fill.setAlphaF(static_cast<float>(sectorOpacity(item)));
            painter.fillPath(sector, fill);
        }
    }
    const QFont captionFont = workspaceFont(12);
    const QFont totalFont = workspaceFont(22, QFont::Bold);
    const QFontMetricsF caption{captionFont};
    const QFontMetricsF figure{totalFont};
    const double top = centre.y() - (caption.height() + 5 + figure.height()) / 2;
    painter.setFont(captionFont);
    painter.setPen(WorkspaceStyle::muted());
    painter.drawText(QRectF{0, top, static_cast<double>(width()), caption.height()}, Qt::AlignCenter,
                     QStringLiteral("Scanned"));
    painter.setFont(totalFont);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRectF{0, top + caption.height() + 5, static_cast<double>(width()), figure.height()},
                     Qt::AlignCenter, qtText(formatByteCount(total_)));
}

} // namespace sorvane
