#include <sorvane/core/Format.h>
#include <sorvane/store/RealHomeDirectory.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/Typography.h>
#include <sorvane/views/kit/WorkspaceStyle.h>
#include <sorvane/views/overview/SmartScanItemListModel.h>

namespace sorvane {

SmartScanItemListModel::SmartScanItemListModel(std::vector<SmartScanItem> items, IsSelected isSelected,
                                               QObject* parent)
    : QAbstractTableModel(parent)
    , items_(std::move(items))
    , isSelected_(std::move(isSelected)) {
    const std::string home = realHomeDirectoryURL();
    shortPaths_.reserve(items_.size());
    for (const auto& entry : items_) {
        shortPaths_.push_back(qtName(WorkspaceStyle::shortPath(entry.path, home)));
    }
}

int SmartScanItemListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

int SmartScanItemListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant SmartScanItemListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    const bool pathColumn = index.column() == 0;
    switch (role) {
    case Qt::DisplayRole:
        return pathColumn ? shortPaths_[row] : qtText(formatByteCount(items_[row].size));
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return pathColumn ? qtName(items_[row].path) : QVariant{};
    case Qt::CheckStateRole:
        if (pathColumn) {
            return isSelected_(items_[row].path) ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    case Qt::FontRole:
        if (pathColumn) {
            QFont mono = workspaceFont(12);
            mono.setStyleHint(QFont::Monospace);
            mono.setFamily(QStringLiteral("monospace"));
            return mono;
        }
        return workspaceFont(12, QFont::DemiBold);
    case Qt::TextAlignmentRole:
        return pathColumn ? QVariant{} : QVariant{Qt::AlignRight | Qt::AlignVCenter};
    default:
        return {};
    }
}

Qt::ItemFlags SmartScanItemListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index) | Qt::ItemNeverHasChildren;
    if (index.column() == 0) {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

bool SmartScanItemListModel::setData(const QModelIndex& index, const QVariant&, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0 || index.row() >= rowCount()) {
        return false;
    }
    Q_EMIT toggleRequested(items_[static_cast<std::size_t>(index.row())]);
    return true;
}

const SmartScanItem& SmartScanItemListModel::item(int row) const {
    return items_.at(static_cast<std::size_t>(row));
}

void SmartScanItemListModel::selectionChanged() {
    if (!items_.empty()) {
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
    }
}

} // namespace sorvane
