#pragma once
// The base of the browser's painted rows: the view's own row background (hover, selection), with
// the row's texts and symbols left to the subclass.

#include <QApplication>
#include <QStyledItemDelegate>

namespace sorvane {

class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void paintBackground(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        background.icon = {};
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);
    }
};

} // namespace sorvane
