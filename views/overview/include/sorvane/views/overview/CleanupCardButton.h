#pragma once
// One cleanup card of the Overview: the whole card is a button without chrome that opens its section.

#include <QAbstractButton>
#include <sorvane/views/overview/DashboardModel.h>

class QLabel;

namespace sorvane {

class CleanupCardButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit CleanupCardButton(const DashboardModel::CleanupCard& card, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool emphasised_;
};

} // namespace sorvane
