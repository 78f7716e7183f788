#pragma once
// The strip under a screen's selection of files to move to the Trash: the selected line, the last
// move's report, the screen's own buttons and the move button; while a move runs, its progress.

#include <QWidget>
#include <sorvane/store/TrashMoveProgress.h>

class QHBoxLayout;
class QLabel;

namespace sorvane {

class ScanStore;
class WorkspaceButton;

class MoveToTrashBar final : public QWidget {
    Q_OBJECT

public:
    // Follows the store's moves to the Trash: any move disables the move button (one runs at a
    // time), and one started from `origin`'s screen shows "Moving N of M…" with a Cancel.
    MoveToTrashBar(const QString& objectName, ScanStore& store, TrashMoveOrigin origin,
                   QWidget* parent = nullptr);

    // A secondary button of the screen's, before the move button.
    WorkspaceButton* addButton(const QString& text, const QString& objectName);
    // The caption is the store's report and names files from the disk: it is shown as plain text, on
    // as many lines as it takes.
    void showSelection(const QString& selectedLine, const QString& moveText, bool canMove,
                       const QString& caption);

    // "Moving 3 of 10…": the item being moved, counted from one.
    [[nodiscard]] static QString progressText(const TrashMoveProgress& progress);

Q_SIGNALS:
    void moveRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void followMove();

    ScanStore& store_;
    TrashMoveOrigin origin_;
    bool canMove_ = false;
    QHBoxLayout* row_;
    QLabel* selected_;
    QLabel* caption_;
    QLabel* progress_;
    WorkspaceButton* cancel_;
    WorkspaceButton* move_;
};

} // namespace sorvane
