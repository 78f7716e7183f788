#pragma once
// The recommendations handed to the cleanup view, one row each in the order given (largest first).

#include <QAbstractListModel>
#include <sorvane/core/CleanupRecommendation.h>
#include <vector>

namespace sorvane {

class RecommendationListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void setRecommendations(std::vector<CleanupRecommendation> recommendations);
    [[nodiscard]] const std::vector<CleanupRecommendation>& recommendations() const noexcept {
        return recommendations_;
    }
    // The recommendation shown in `row`, which must be a valid row.
    [[nodiscard]] const CleanupRecommendation& recommendation(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<CleanupRecommendation> recommendations_;
};

} // namespace sorvane
