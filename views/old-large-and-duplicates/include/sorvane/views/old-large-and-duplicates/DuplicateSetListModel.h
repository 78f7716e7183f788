#pragma once
// The rows of the duplicate set list: one per set of the store's result, in stored order. Rows read
// the store's result and selection when drawn, so a result of tens of thousands of sets costs nothing
// until it scrolls into view.

#include <QAbstractListModel>
#include <cstdint>
#include <optional>
#include <sorvane/services/DuplicateGroup.h>

namespace sorvane {

class ScanStore;

class DuplicateSetListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    // Non-owning: the application owns the store.
    explicit DuplicateSetListModel(const ScanStore& store, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    // The display role is the set's name; rows are drawn by `DuplicateSetDelegate` from `group`.
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] const DuplicateGroup* group(int row) const;
    [[nodiscard]] bool isSkipped(int row) const;
    [[nodiscard]] bool isHighlighted(int row) const noexcept { return highlightedRow_ == row; }

    // After a new result: resets when the sets changed, else redraws the rows (a keeper change).
    void resultChanged();
    // After a selection change: the rows' freed figures change their look.
    void selectionChanged();
    void setHighlightedRow(std::optional<int> row);

private:
    const ScanStore& store_;
    std::optional<int> highlightedRow_;
    // The store's list of sets as last shown, to tell a keeper change from a new list of sets.
    std::uint64_t shownVersion_;
    int shownRows_;
};

} // namespace sorvane
