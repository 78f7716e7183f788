#pragma once
// The strip under the duplicate sets: how many copies and bytes are selected, the last move's report,
// and the button that asks to move the selected copies to the Trash.

#include <QWidget>
#include <cstddef>
#include <cstdint>

class QLabel;

namespace sorvane {

class WorkspaceButton;

class DuplicateCleanupBar final : public QWidget {
    Q_OBJECT

public:
    explicit DuplicateCleanupBar(QWidget* parent = nullptr);
    void showSelection(std::size_t selectedCopies, std::uint64_t selectedBytes, const QString& caption);

Q_SIGNALS:
    void moveRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* selected_;
    QLabel* caption_;
    WorkspaceButton* move_;
};

} // namespace sorvane
