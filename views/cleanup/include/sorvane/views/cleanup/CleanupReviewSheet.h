#pragma once
// The sheet in which the user reviews the store's whole deletion queue, with its risks, before it
// moves to the Trash. The screens that fill the queue (Junk, Old & Large) present it. It keeps no
// state of its own: everything shown is read from the store.

#include <QDialog>

class QLabel;
class QListView;

namespace sorvane {

class DeletionQueueModel;
class ScanStore;
class WorkspaceButton;

class CleanupReviewSheet final : public QDialog {
    Q_OBJECT

public:
    // Non-owning: the application owns the store, which outlives the sheet.
    explicit CleanupReviewSheet(ScanStore& store, QWidget* parent = nullptr);

    // Opens a new sheet over `parent`, window-modal; it deletes itself when closed (after `finished`).
    static CleanupReviewSheet* present(ScanStore& store, QWidget* parent);

private:
    void showQueue();
    void showMessage();
    void removeItem(const QString& path);
    void moveToTrash();
    void followMove();
    void copyCurrentPath() const;

    ScanStore& store_;
    DeletionQueueModel* model_;
    QListView* list_;
    QLabel* message_;
    QLabel* summary_;
    WorkspaceButton* move_;
    bool refreshWhenMoved_ = false; // this sheet's move runs and the dashboard is refreshed after it
};

} // namespace sorvane
