#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateFinderModel.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateSetListModel.h>

namespace sorvane {
namespace {

int setCount(const std::optional<DuplicateScanResult>& result) {
    return result ? static_cast<int>(result->groups.size()) : 0;
}

} // namespace

DuplicateSetListModel::DuplicateSetListModel(const ScanStore& store, QObject* parent)
    : QAbstractListModel(parent)
    , store_(store)
    , shownVersion_(store.duplicateSetsVersion())
    , shownRows_(setCount(store.duplicateResult())) {}

int DuplicateSetListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownRows_;
}

QModelIndex DuplicateSetListModel::index(int row, int column, const QModelIndex& parent) const {
    // The list asks for every row's index when it lays out; the base class asks rowCount and
    // columnCount for each.
    const bool exists = row >= 0 && row < shownRows_ && column == 0 && !parent.isValid();
    return exists ? createIndex(row, column) : QModelIndex{};
}

const DuplicateGroup* DuplicateSetListModel::group(int row) const {
    const auto& result = store_.duplicateResult();
    if (!result || row < 0 || static_cast<std::size_t>(row) >= result->groups.size()) {
        return nullptr;
    }
    return &result->groups[static_cast<std::size_t>(row)];
}

bool DuplicateSetListModel::isSkipped(int row) const {
    const DuplicateGroup* shown = group(row);
    return shown == nullptr || DuplicateFinderModel::isSkipped(*shown, store_.selectedDuplicatePaths());
}

QVariant DuplicateSetListModel::data(const QModelIndex& index, int role) const {
    const DuplicateGroup* shown = group(index.row());
    if (shown == nullptr || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
        return {};
    }
    return qtName(DuplicateFinderModel::setName(*shown, DuplicateFinderModel::listFallbackName));
}

void DuplicateSetListModel::resultChanged() {
    if (store_.duplicateSetsVersion() == shownVersion_) {
        selectionChanged();
        return;
    }
    beginResetModel();
    shownVersion_ = store_.duplicateSetsVersion();
    shownRows_ = setCount(store_.duplicateResult());
    endResetModel();
}

void DuplicateSetListModel::selectionChanged() {
    if (shownRows_ > 0) {
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
    }
}

void DuplicateSetListModel::setHighlightedRow(std::optional<int> row) {
    if (row == highlightedRow_) {
        return;
    }
    const auto previous = highlightedRow_;
    highlightedRow_ = row;
    for (const auto& changed : {previous, row}) {
        if (changed && *changed < rowCount()) {
            Q_EMIT dataChanged(index(*changed), index(*changed));
        }
    }
}

} // namespace sorvane
