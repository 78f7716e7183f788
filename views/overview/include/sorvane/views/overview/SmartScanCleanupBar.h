#pragma once
// The strip under a Smart Scan result: the selected size and the last move's report, the two
// selection buttons and the move button.

#include <QWidget>
#include <cstdint>

class QLabel;

namespace sorvane {

class WorkspaceButton;

class SmartScanCleanupBar final : public QWidget {
    Q_OBJECT

public:
    explicit SmartScanCleanupBar(QWidget* parent = nullptr);
    void showSelection(std::uint64_t selectedBytes, bool selectionEmpty, const QString& caption);

Q_SIGNALS:
    void selectAllSafeRequested();
    void deselectAllRequested();
    void moveRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* selected_;
    QLabel* caption_;
    WorkspaceButton* move_;
};

} // namespace sorvane
