#pragma once
// The Junk screen's treemap of the top-level cache folders: one coloured block per folder with bytes,
// the picked one outlined in white. Painted once into a pixmap per layout; hover is drawn on top. A
// click, or the arrow keys, ask for a folder; the screen decides what picking it does.

#include <QPixmap>
#include <QWidget>
#include <optional>
#include <sorvane/core/TreemapTile.h>
#include <sorvane/views/kit/AccessibleTiles.h>
#include <string>
#include <vector>

namespace sorvane {

class CacheMapView final : public QWidget, public AccessibleTiles {
    Q_OBJECT

public:
    explicit CacheMapView(QWidget* parent = nullptr);

    // The caches root, the folders to lay out in order, and the path of the folder to outline.
    void setFolders(const TreeNode& root, std::vector<TreeNode> nodes,
                    std::optional<std::string> selectedPath);

    [[nodiscard]] const std::vector<TreemapTile>& tiles() const noexcept { return tiles_; }
    // The index of the tile under `point`, if any.
    [[nodiscard]] std::optional<std::size_t> tileAt(QPointF point) const;
    [[nodiscard]] const std::optional<std::string>& selectedPath() const noexcept { return selectedPath_; }

    // Each block as a screen reader's list item: its name and size, and a click for a press.
    [[nodiscard]] int accessibleTileCount() const override;
    [[nodiscard]] QString accessibleTileName(int index) const override;
    [[nodiscard]] QRect accessibleTileRect(int index) const override;
    [[nodiscard]] bool accessibleTileSelected(int index) const override;
    void pressAccessibleTile(int index) override;

Q_SIGNALS:
    void folderClicked(const sorvane::TreeNode& folder);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void layOut();
    void paintTiles();
    void setHovered(std::optional<std::size_t> index);
    // The tile `step` places from the outlined one (or the first when none is), skipping gathered
    // nodes, which cannot be picked.
    [[nodiscard]] std::optional<std::size_t> neighbour(int step) const;

    TreeNode root_;
    std::vector<TreeNode> nodes_;
    std::optional<std::string> selectedPath_;
    std::vector<TreemapTile> tiles_;
    std::optional<std::size_t> hovered_;
    QPixmap tilesPixmap_;
};

} // namespace sorvane
