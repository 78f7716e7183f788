#pragma once
// Paints one row of the folder tree: symbol, name, the load mark of an incomplete folder, and the
// size at the right. Names are drawn as plain text, elided in the middle.

#include "RowDelegate.h"

namespace sorvane {

class FolderTreeDelegate final : public RowDelegate {
    Q_OBJECT

public:
    using RowDelegate::RowDelegate;

    // The turn of the loading spinner, in degrees; its host advances it.
    void setSpinnerAngle(int degrees) { spinnerAngle_ = degrees; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int spinnerAngle_ = 0;
};

} // namespace sorvane
