#pragma once
// Every item of one Smart Scan category, for the card's full list: a category can hold thousands of
// items, so the list is a model view rather than a widget per row. Column 0 is the checkable short
// path, column 1 the size.

#include <QAbstractTableModel>
#include <functional>
#include <sorvane/services/SmartScanItem.h>
#include <vector>

namespace sorvane {

class SmartScanItemListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    using IsSelected = std::function<bool(const std::string& path)>;
    SmartScanItemListModel(std::vector<SmartScanItem> items, IsSelected isSelected,
                           QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A tick asks for the item's toggle; the check mark follows once the selection has changed.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    [[nodiscard]] const SmartScanItem& item(int row) const;
    // Redraws the check marks from the current selection.
    void selectionChanged();

Q_SIGNALS:
    void toggleRequested(const sorvane::SmartScanItem& item);

private:
    std::vector<SmartScanItem> items_;
    std::vector<QString> shortPaths_; // made once: the home folder is looked up per call
    IsSelected isSelected_;
};

} // namespace sorvane
