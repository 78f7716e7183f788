#include <sorvane/core/HashCombine.h>
#include <sorvane/core/Text.h>
#include <sorvane/core/TreeNode.h>

#include <utility>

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

namespace {

// Every field but the children, in declared order.
bool ownFieldsEqual(const TreeNode& a, const TreeNode& b) {
    return text::canonicallyEqual(a.name, b.name) && text::canonicallyEqual(a.path, b.path) &&
           a.kind == b.kind && a.size == b.size && a.allocated == b.allocated && a.category == b.category &&
           a.mtimeMs == b.mtimeMs && a.birthtimeMs == b.birthtimeMs && a.atimeMs == b.atimeMs &&
           a.mode == b.mode && a.uid == b.uid && a.isComplete == b.isComplete &&
           a.isResumable == b.isResumable && a.childCount == b.childCount &&
           a.children.has_value() == b.children.has_value() && a.isAggregate == b.isAggregate &&
           a.itemCount == b.itemCount;
}

bool listsEqual(const TreeNodeList& first, const TreeNodeList& second) {
    std::vector<std::pair<const TreeNodeList*, const TreeNodeList*>> pending{{&first, &second}};
    while (!pending.empty()) {
        const auto [a, b] = pending.back();
        pending.pop_back();
        if (a->sharesStorageWith(*b)) {
            continue;
        }
        if (a->size() != b->size()) {
            return false;
        }
        for (std::size_t i = 0; i < a->size(); ++i) {
            const TreeNode& left = (*a)[i];
            const TreeNode& right = (*b)[i];
            if (!ownFieldsEqual(left, right)) {
                return false;
            }
            if (left.children) {
                pending.emplace_back(&*left.children, &*right.children);
            }
        }
    }
    return true;
}

void hashOwnFields(std::size_t& seed, const TreeNode& node) {
    hashCombine(seed, text::canonicalHash(node.name));
    hashCombine(seed, text::canonicalHash(node.path));
    hashField(seed, static_cast<int>(node.kind));
    hashField(seed, node.size);
    hashField(seed, node.allocated);
    hashField(seed, static_cast<int>(node.category));
    hashField(seed, node.mtimeMs);
    hashField(seed, node.birthtimeMs);
    hashField(seed, node.atimeMs);
    hashField(seed, node.mode);
    hashField(seed, node.uid);
    hashField(seed, node.isComplete);
    hashField(seed, node.isResumable);
    hashField(seed, node.childCount);
    hashCombine(seed, node.children ? node.children->size() + 1 : 0);
    hashField(seed, node.isAggregate);
    hashField(seed, node.itemCount);
}

} // namespace

bool operator==(const TreeNodeList& a, const TreeNodeList& b) {
    return listsEqual(a, b);
}

bool operator==(const TreeNode& a, const TreeNode& b) {
    if (!ownFieldsEqual(a, b)) {
        return false;
    }
    return !a.children || listsEqual(*a.children, *b.children);
}

} // namespace sorvane

std::size_t std::hash<sorvane::TreeNode>::operator()(const sorvane::TreeNode& root) const {
    std::size_t seed = 0;
    sorvane::walkTree(root, [&seed](const sorvane::TreeNode& node, std::size_t depth) {
        sorvane::hashCombine(seed, depth);
        sorvane::hashOwnFields(seed, node);
        return true;
    });
    return seed;
}
