#include <QLabel>
#include <sorvane/views/kit/RelativeTimeTicker.h>

namespace sorvane {
namespace {

// The finest unit shown is the second.
constexpr int tickMilliseconds = 1000;

} // namespace

RelativeTimeTicker& RelativeTimeTicker::shared() {
    static RelativeTimeTicker* ticker = new RelativeTimeTicker; // lives as long as the process
    return *ticker;
}

RelativeTimeTicker::RelativeTimeTicker(QObject* parent)
    : QObject(parent)
    , clock_([] { return std::chrono::system_clock::now(); }) {
    timer_.setInterval(tickMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &RelativeTimeTicker::refresh);
}

void RelativeTimeTicker::keep(QObject* owner, std::function<void(Date now)> apply) {
    apply(now());
    const auto [entry, added] = kept_.insert_or_assign(owner, std::move(apply));
    if (added) {
        connect(owner, &QObject::destroyed, this, [this, owner] { forget(owner); });
    }
    if (!timer_.isActive()) {
        timer_.start();
    }
}

void RelativeTimeTicker::keepText(QLabel* label, std::function<QString(Date now)> text) {
    keep(label, [label, text = std::move(text)](Date now) { label->setText(text(now)); });
}

void RelativeTimeTicker::refresh() {
    const Date current = now();
    // A kept function only writes a text; it neither keeps nor forgets, so the map is stable here.
    for (const auto& [owner, apply] : kept_) {
        apply(current);
    }
}

Date RelativeTimeTicker::now() const {
    return clock_();
}

void RelativeTimeTicker::setClock(Clock clock) {
    clock_ = std::move(clock);
}

void RelativeTimeTicker::forget(QObject* owner) {
    kept_.erase(owner);
    if (kept_.empty()) {
        timer_.stop();
    }
}

} // namespace sorvane
