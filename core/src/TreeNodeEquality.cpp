// Equality and hashing of trees. Names and paths compare by canonical equivalence, which takes ICU;
// they live apart from the rest of the tree so a program that only builds and encodes trees (the
// scanner helper) does not load it.

#include <sorvane/core/HashCombine.h>
#include <sorvane/core/Text.h>
#include <sorvane/core/TreeNode.h>

#include <utility>
#include <vector>

namespace sorvane {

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
