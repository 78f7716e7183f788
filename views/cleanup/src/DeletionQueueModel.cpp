#include <sorvane/store/ScanStore.h>
#include <sorvane/views/cleanup/DeletionQueueModel.h>
#include <sorvane/views/kit/QtText.h>

namespace sorvane {

DeletionQueueModel::DeletionQueueModel(ScanStore& store, QObject* parent)
    : QAbstractListModel(parent)
    , store_(store)
    , shown_(store.deletionQueue()) {
    connect(&store_, &ScanStore::deletionQueueChanged, this, [this] {
        beginResetModel();
        shown_ = store_.deletionQueue();
        endResetModel();
    });
}

int DeletionQueueModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.items().size());
}

QVariant DeletionQueueModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const DeletionQueueItem& shown = item(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return qtName(shown.name);
    case Qt::UserRole:
        return qtText(shown.path);
    default:
        return {};
    }
}

Qt::ItemFlags DeletionQueueModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

const DeletionQueueItem& DeletionQueueModel::item(int row) const {
    return shown_.items().at(static_cast<std::size_t>(row));
}

} // namespace sorvane
