#pragma once
// Paints one row of the largest-files list: symbol, name and size; the full path; the file kind.
// Every text is drawn as plain text, elided in the middle.

#include "RowDelegate.h"

namespace sorvane {

class LargestFileDelegate final : public RowDelegate {
    Q_OBJECT

public:
    using RowDelegate::RowDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace sorvane
