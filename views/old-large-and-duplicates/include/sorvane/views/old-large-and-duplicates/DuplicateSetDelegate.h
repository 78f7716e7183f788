#pragma once
// Draws one row of the duplicate set list: badge, name, copy count with the names mark, and the
// freed bytes, struck through when the set is skipped. Works only on a `DuplicateSetListModel`.

#include <QStyledItemDelegate>

namespace sorvane {

class DuplicateSetDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int rowHeight = 56; // the 36-point badge and 10 points around it

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace sorvane
