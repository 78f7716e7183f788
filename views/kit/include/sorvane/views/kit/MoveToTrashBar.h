#pragma once
// The strip under a screen's selection of files to move to the Trash: the selected line, the last
// move's report, the screen's own buttons and the move button.

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace sorvane {

class WorkspaceButton;

class MoveToTrashBar final : public QWidget {
    Q_OBJECT

public:
    explicit MoveToTrashBar(const QString& objectName, QWidget* parent = nullptr);

    // A secondary button of the screen's, before the move button.
    WorkspaceButton* addButton(const QString& text, const QString& objectName);
    // The caption is the store's report and names files from the disk: it is shown as plain text.
    void showSelection(const QString& selectedLine, const QString& moveText, bool canMove,
                       const QString& caption);

Q_SIGNALS:
    void moveRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* row_;
    QLabel* selected_;
    QLabel* caption_;
    WorkspaceButton* move_;
};

} // namespace sorvane
