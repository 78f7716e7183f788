#pragma once
// Draws a row of the cache list: the folder's colour dot, its name elided in the middle, its size at
// the trailing edge, a blue wash behind the inspected folder and a divider below.

#include <QStyledItemDelegate>

namespace sorvane {

class CacheListDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace sorvane
