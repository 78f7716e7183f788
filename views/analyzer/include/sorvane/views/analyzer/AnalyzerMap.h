#pragma once
// The Analyzer's map: one rounded tile per item, sized by its bytes, laid out by the chart layout over a
// tree whose children stand for the items. A click on a tile reports the item's id; the selection
// itself lives in the screen.

#include <QWidget>
#include <optional>
#include <sorvane/core/TreeNode.h>
#include <sorvane/core/TreemapTile.h>
#include <sorvane/views/analyzer/AnalyzerItem.h>
#include <sorvane/views/kit/AccessibleTiles.h>
#include <string>
#include <vector>

namespace sorvane {

class AnalyzerMap final : public QWidget, public AccessibleTiles {
    Q_OBJECT

public:
    explicit AnalyzerMap(QWidget* parent = nullptr);

    void setContent(TreeNode root, std::vector<AnalyzerItem> items, std::optional<std::string> selectedID);

    // A tile with its item, in the layout's order; tiles whose node names no item are left out.
    struct Tile {
        QRectF rect;
        const AnalyzerItem* item;
    };
    [[nodiscard]] std::vector<Tile> tiles() const;
    // Only a tile strictly wider than 85 and higher than 45 has room for its title and size.
    [[nodiscard]] static bool showsText(const QRectF& rect);

    // Each tile as a screen reader's list item: its title and size, and a click for a press.
    [[nodiscard]] int accessibleTileCount() const override;
    [[nodiscard]] QString accessibleTileName(int index) const override;
    [[nodiscard]] QRect accessibleTileRect(int index) const override;
    [[nodiscard]] bool accessibleTileSelected(int index) const override;
    void pressAccessibleTile(int index) override;

Q_SIGNALS:
    void itemSelected(const QString& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    [[nodiscard]] const AnalyzerItem* itemAt(QPointF point) const;

    TreeNode root_;
    std::vector<AnalyzerItem> items_;
    std::optional<std::string> selectedID_;
};

} // namespace sorvane
