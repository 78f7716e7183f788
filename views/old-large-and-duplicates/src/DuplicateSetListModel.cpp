#include <sorvane/store/ScanStore.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateFinderModel.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateSetListModel.h>

namespace sorvane {
namespace {

std::vector<std::string> groupIDs(const std::optional<DuplicateScanResult>& result) {
    std::vector<std::string> ids;
    if (result) {
        ids.reserve(result->groups.size());
        for (const auto& group : result->groups) {
            ids.push_back(group.id);
        }
    }
    return ids;
}

bool sameIDs(const std::optional<DuplicateScanResult>& result, const std::vector<std::string>& ids) {
    const std::size_t count = result ? result->groups.size() : 0;
    if (count != ids.size()) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (result->groups[i].id != ids[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

DuplicateSetListModel::DuplicateSetListModel(const ScanStore& store, QObject* parent)
    : QAbstractListModel(parent)
    , store_(store)
    , shownIDs_(groupIDs(store.duplicateResult())) {}

int DuplicateSetListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shownIDs_.size());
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
    return qtText(DuplicateFinderModel::setName(*shown, DuplicateFinderModel::listFallbackName));
}

void DuplicateSetListModel::resultChanged() {
    const auto& result = store_.duplicateResult();
    if (sameIDs(result, shownIDs_)) {
        if (!shownIDs_.empty()) {
            Q_EMIT dataChanged(index(0), index(rowCount() - 1));
        }
        return;
    }
    beginResetModel();
    shownIDs_ = groupIDs(result);
    endResetModel();
}

void DuplicateSetListModel::selectionChanged() {
    if (!shownIDs_.empty()) {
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
