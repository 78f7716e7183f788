#pragma once
// The chain of folders from the scanned root down to the focus, as clickable crumbs with a back
// button in front. It only reports the node chosen; its host focuses it.

#include <QWidget>
#include <functional>
#include <sorvane/core/TreeNode.h>
#include <vector>

class QHBoxLayout;
class QScrollArea;
class QToolButton;

namespace sorvane {

class BreadcrumbBar final : public QWidget {
    Q_OBJECT

public:
    // The widest a crumb's title is drawn before it is cut in the middle.
    static constexpr int crumbTitleWidth = 220;

    explicit BreadcrumbBar(QWidget* parent = nullptr);

    // Root first, the focus last. The nodes are copied (O(1) each).
    void setNodes(const std::vector<const TreeNode*>& chain);
    void setOnSelect(std::function<void(const TreeNode&)> onSelect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void choose(std::size_t position);

    std::vector<TreeNode> nodes_;
    std::function<void(const TreeNode&)> onSelect_;
    QToolButton* back_;
    QScrollArea* scroll_;
    QHBoxLayout* crumbRow_;
};

} // namespace sorvane
