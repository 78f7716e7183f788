#pragma once
// The store's deletion queue as a list model, one row per queued item in queue order, so that a queue
// of thousands of items is one list view and not a widget per row. Follows the store's queue.

#include <QAbstractListModel>
#include <sorvane/core/DeletionQueue.h>

namespace sorvane {

class ScanStore;

class DeletionQueueModel final : public QAbstractListModel {
    Q_OBJECT

public:
    // Non-owning: the application owns the store, which outlives every view.
    explicit DeletionQueueModel(ScanStore& store, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The item shown in `row`, which must be a valid row.
    [[nodiscard]] const DeletionQueueItem& item(int row) const;

private:
    ScanStore& store_;
    // The queue the rows were last reset to: rows stay valid between the store's change and the reset.
    DeletionQueue shown_;
};

} // namespace sorvane
