#include <sorvane/core/TreeNode.h>

#include <memory>
#include <utility>
#include <vector>

namespace sorvane {

// Takes apart the subtrees whose last owner is going away, one level at a time, so that freeing a
// very deep tree never recurses.
class TreeTeardown {
public:
    static void release(std::shared_ptr<std::vector<TreeNode>>& items) noexcept {
        if (!items || items.use_count() != 1) {
            items.reset();
            return;
        }
        std::vector<std::shared_ptr<std::vector<TreeNode>>> pending;
        pending.push_back(std::move(items));
        while (!pending.empty()) {
            std::shared_ptr<std::vector<TreeNode>> list = std::move(pending.back());
            pending.pop_back();
            for (TreeNode& node : *list) {
                if (node.children && node.children->items_ && node.children->items_.use_count() == 1) {
                    pending.push_back(std::move(node.children->items_));
                }
            }
        }
    }
};

TreeNodeList::TreeNodeList(std::vector<TreeNode> nodes)
    : items_(std::make_shared<std::vector<TreeNode>>(std::move(nodes))) {}

TreeNodeList::TreeNodeList(std::initializer_list<TreeNode> nodes)
    : items_(std::make_shared<std::vector<TreeNode>>(nodes)) {}

TreeNodeList& TreeNodeList::operator=(TreeNodeList other) noexcept {
    std::swap(items_, other.items_);
    return *this;
}

TreeNodeList::~TreeNodeList() {
    TreeTeardown::release(items_);
}

std::size_t TreeNodeList::size() const noexcept {
    return items_ ? items_->size() : 0;
}

const TreeNode* TreeNodeList::begin() const noexcept {
    return items_ ? items_->data() : nullptr;
}

const TreeNode* TreeNodeList::end() const noexcept {
    return items_ ? items_->data() + items_->size() : nullptr;
}

TreeNode::TreeNode(std::string name, std::string path, NodeKind kind, std::uint64_t size,
                   std::uint64_t allocated, FileCategory category, std::uint64_t mtimeMs,
                   std::optional<std::uint64_t> birthtimeMs, std::optional<std::uint64_t> atimeMs,
                   std::uint32_t mode, std::uint32_t uid, bool isComplete, bool isResumable,
                   std::optional<std::int64_t> childCount, std::optional<TreeNodeList> children,
                   std::optional<bool> isAggregate, std::optional<std::uint64_t> itemCount)
    : name(std::move(name))
    , path(std::move(path))
    , kind(kind)
    , size(size)
    , allocated(allocated)
    , category(category)
    , mtimeMs(mtimeMs)
    , birthtimeMs(birthtimeMs.value_or(mtimeMs))
    , atimeMs(atimeMs.value_or(mtimeMs))
    , mode(mode)
    , uid(uid)
    , isComplete(isComplete)
    , isResumable(isResumable)
    , childCount(childCount)
    , children(std::move(children))
    , isAggregate(isAggregate)
    , itemCount(itemCount) {}

std::string TreeNode::id() const {
    std::string out;
    out.reserve(path.size() + 1 + name.size());
    out += path;
    out += ':';
    out += name;
    return out;
}

} // namespace sorvane
