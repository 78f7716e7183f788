#include <sorvane/core/Format.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/UntrustedText.h>
#include <sorvane/views/overview/CacheColor.h>
#include <sorvane/views/overview/CacheListModel.h>
#include <sorvane/views/overview/JunkModel.h>

namespace sorvane {

CacheListModel::CacheListModel(QObject* parent)
    : QAbstractListModel(parent) {}

void CacheListModel::setFolders(std::vector<TreeNode> nodes, std::optional<std::string> pickedPath) {
    beginResetModel();
    nodes_ = std::move(nodes);
    pickedPath_ = std::move(pickedPath);
    endResetModel();
}

int CacheListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(nodes_.size());
}

const TreeNode& CacheListModel::folder(int row) const {
    return nodes_.at(static_cast<std::size_t>(row));
}

QVariant CacheListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const TreeNode& node = folder(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return qtName(node.name);
    case Qt::ToolTipRole:
        return UntrustedText::toolTip(qtName(node.path));
    case Qt::AccessibleTextRole:
        return qtName(JunkModel::blockAccessibleName(node));
    case Qt::DecorationRole:
        return cacheColor(node.name);
    case sizeTextRole:
        return qtText(formatByteCount(node.size));
    case isPickedRole:
        return pickedPath_ && node.path == *pickedPath_;
    default:
        return {};
    }
}

} // namespace sorvane
