#pragma once
// One Smart Scan category: a header with its select-all checkbox, label, badge, size and expander,
// and, when expanded, its first five items (or, with "show all", every item in a list view).
// The card draws the selection it is given and asks for every change through its signals: the store
// holds the selection, so a checkbox never changes itself.

#include <QWidget>
#include <string>
#include <sorvane/services/SmartScanCategory.h>
#include <sorvane/views/overview/SmartScanModel.h>
#include <vector>

class QCheckBox;
class QLabel;

namespace sorvane {

class SmartScanItemListModel;

class SmartScanCategoryCard final : public QWidget {
    Q_OBJECT

public:
    SmartScanCategoryCard(SmartScanCategory category, bool expanded, bool showAll,
                          SmartScanModel::IsSelectedFn isSelected, QWidget* parent = nullptr);

    [[nodiscard]] const SmartScanCategory& category() const noexcept { return category_; }
    // Redraws the checkboxes from the selection, without echoing a change.
    void showSelection(const SmartScanModel::Selection& selected);

Q_SIGNALS:
    void expansionToggled(const QString& key);
    void showAllToggled(const QString& key);
    void categorySelectionRequested(const sorvane::SmartScanCategory& category, bool on);
    void itemToggleRequested(const sorvane::SmartScanItem& item);
    // The item's path as the walk stored it: raw bytes, which a non-UTF-8 name keeps only here.
    void revealRequested(const std::string& path);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeHeader(bool expanded);
    QWidget* makeItemRow(const SmartScanItem& item, const std::string& home);
    QWidget* makeFullList(SmartScanModel::IsSelectedFn isSelected);
    QWidget* makeFooter(bool showAll);

    SmartScanCategory category_;
    QCheckBox* selectAll_ = nullptr;
    std::vector<std::pair<QCheckBox*, std::string>> itemBoxes_;
    SmartScanItemListModel* fullList_ = nullptr;
};

} // namespace sorvane
