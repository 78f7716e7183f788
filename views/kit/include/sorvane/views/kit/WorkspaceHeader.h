#pragma once
// The title bar of a section screen: a bold title, an optional one-line muted subtitle, and a row of
// actions at the trailing end, 52 high with a hairline along the bottom.

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace sorvane {

class ElidedLabel;

class WorkspaceHeader final : public QWidget {
    Q_OBJECT

public:
    WorkspaceHeader(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;
    // The actions go here, in order.
    [[nodiscard]] QHBoxLayout* actions() const noexcept { return actions_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_;
    ElidedLabel* subtitle_;
    QHBoxLayout* actions_;
};

} // namespace sorvane
