#pragma once
// Keeps every relative time on screen ("9 sec. ago") current: one shared timer re-reads the clock and
// rewrites each kept text, so no label goes on saying "9 sec. ago" minutes later.

#include <QObject>
#include <QTimer>
#include <functional>
#include <sorvane/core/Date.h>
#include <unordered_map>

class QLabel;

namespace sorvane {

class RelativeTimeTicker final : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<Date()>;

    // The application's one ticker (GUI thread).
    [[nodiscard]] static RelativeTimeTicker& shared();

    explicit RelativeTimeTicker(QObject* parent = nullptr);

    // Runs `apply(now)` at once and again at every tick while `owner` lives. Keeping an owner again
    // replaces what was kept for it, so a view that rebuilds its text keeps one entry.
    void keep(QObject* owner, std::function<void(Date now)> apply);
    // The label's text is `text(now)`, now and at every tick.
    void keepText(QLabel* label, std::function<QString(Date now)> text);

    // Rewrites every kept text with the clock's time; the timer calls it once a second.
    void refresh();

    // The time every kept text is written against (the system clock unless a test sets its own).
    [[nodiscard]] Date now() const;
    void setClock(Clock clock);

    [[nodiscard]] bool isTicking() const noexcept { return timer_.isActive(); }
    [[nodiscard]] std::size_t keptCount() const noexcept { return kept_.size(); }

private:
    void forget(QObject* owner);

    QTimer timer_;
    Clock clock_;
    std::unordered_map<QObject*, std::function<void(Date)>> kept_;
};

} // namespace sorvane
