#pragma once
// Screen-reader children for a widget that paints its items itself (the Analyzer's map tiles, the
// cache map's blocks): each item is an accessible list item with a name, a place on screen, a
// selected state and a press action, so AT-SPI can list, read and choose them like real rows.

#include <QRect>
#include <QString>

class QWidget;

namespace sorvane {

class AccessibleTiles {
public:
    virtual ~AccessibleTiles() = default;

    [[nodiscard]] virtual int accessibleTileCount() const = 0;
    [[nodiscard]] virtual QString accessibleTileName(int index) const = 0;
    // In the widget's own coordinates.
    [[nodiscard]] virtual QRect accessibleTileRect(int index) const = 0;
    [[nodiscard]] virtual bool accessibleTileSelected(int index) const = 0;
    // What a click on the item does.
    virtual void pressAccessibleTile(int index) = 0;

    // Call from the constructor of each widget that is an AccessibleTiles (`widget` is the widget
    // itself): the first call installs the interface factory that serves them all.
    static void enable(QWidget& widget);
};

} // namespace sorvane
