#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <sorvane/views/kit/StorageSegments.h>

namespace sorvane {

std::vector<StorageSegment> storageSegmentLayout(const std::vector<double>& values, double width) {
    double total = 0;
    for (const double value : values) {
        total += std::max(value, 0.0);
    }
    if (total <= 1) {
        total = 1;
    }
    const double gaps = values.empty() ? 0.0 : static_cast<double>(values.size() - 1);
    std::vector<StorageSegment> segments;
    double x = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] <= 0) {
            continue;
        }
        if (!segments.empty()) {
            x += 1;
        }
        const double segmentWidth = std::max(0.0, values[i] * (width - gaps) / total);
        segments.push_back({i, x, segmentWidth});
        x += segmentWidth;
    }
    return segments;
}

StorageSegments::StorageSegments(Values values, int height, QWidget* parent)
    : QWidget(parent)
    , values_(std::move(values))
    , height_(height) {
    setFixedHeight(height_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StorageSegments::setValues(Values values) {
    values_ = std::move(values);
    update();
}

QSize StorageSegments::sizeHint() const {
    return {120, height_};
}

void StorageSegments::paintEvent(QPaintEvent*) {
    std::vector<double> amounts;
    amounts.reserve(values_.size());
    for (const auto& [value, color] : values_) {
        amounts.push_back(value);
    }
    QPainter painter{this};
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar = rect();
    QPainterPath capsule;
    capsule.addRoundedRect(bar, bar.height() / 2, bar.height() / 2);
    painter.setClipPath(capsule);
    for (const auto& segment : storageSegmentLayout(amounts, bar.width())) {
        painter.fillRect(QRectF{segment.x, 0, segment.width, bar.height()}, values_[segment.index].second);
    }
}

} // namespace sorvane
