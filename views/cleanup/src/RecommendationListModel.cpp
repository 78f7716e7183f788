#include <sorvane/views/cleanup/RecommendationListModel.h>
#include <sorvane/views/kit/QtText.h>

namespace sorvane {

void RecommendationListModel::setRecommendations(std::vector<CleanupRecommendation> recommendations) {
    beginResetModel();
    recommendations_ = std::move(recommendations);
    endResetModel();
}

const CleanupRecommendation& RecommendationListModel::recommendation(int row) const {
    return recommendations_.at(static_cast<std::size_t>(row));
}

int RecommendationListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(recommendations_.size());
}

QVariant RecommendationListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        return qtText(recommendation(index.row()).rule().title);
    }
    return {};
}

Qt::ItemFlags RecommendationListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

} // namespace sorvane
