#pragma once
// The Junk screen's card describing the inspected cache folder: its colour, name and path, its size and
// share of all caches, what removing caches means, the folders inside it that grew most since the last
// scan, and the actions to show it in the file manager or queue it for review.

#include <QWidget>
#include <sorvane/views/overview/RetiredWidgets.h>
#include <optional>
#include <sorvane/core/SnapshotNodeDelta.h>
#include <sorvane/core/TreeNode.h>
#include <vector>

class QVBoxLayout;

namespace sorvane {

class CacheInspector final : public QWidget {
    Q_OBJECT

public:
    explicit CacheInspector(QWidget* parent = nullptr);

    // The folder to describe (none: a hint to pick one), its share in whole percent, its largest
    // growth and whether it may be queued now.
    void showFolder(const std::optional<TreeNode>& folder, int share,
                    const std::vector<SnapshotNodeDelta>& growth, bool canQueue);

Q_SIGNALS:
    // With the path of the folder shown when the button was pressed.
    void revealRequested(const QString& path);
    void queueRequested();

private:
    [[nodiscard]] QWidget* makeFolder(const TreeNode& folder, int share,
                                      const std::vector<SnapshotNodeDelta>& growth, bool canQueue);

    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    RetiredWidgets retired_;
};

} // namespace sorvane
