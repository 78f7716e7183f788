#pragma once
// One file or folder of a scanned tree. A plain value: its children are an immutable list shared
// between copies, so copying a node (or a whole result) is O(1); a changed tree is built anew.
// Equality, hashing and destruction are iterative, so trees many thousands of levels deep are safe.

#include <sorvane/core/FileCategory.h>
#include <sorvane/core/NodeKind.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sorvane {

struct TreeNode;

// The immutable, shared list of a folder's direct children.
class TreeNodeList {
public:
    TreeNodeList() = default;
    explicit TreeNodeList(std::vector<TreeNode> nodes);
    TreeNodeList(std::initializer_list<TreeNode> nodes);
    TreeNodeList(const TreeNodeList&) = default;
    TreeNodeList(TreeNodeList&&) noexcept = default;
    // Copy-and-swap, so the released list is taken apart by the iterative destructor.
    TreeNodeList& operator=(TreeNodeList other) noexcept;
    ~TreeNodeList();

    [[nodiscard]] std::size_t size() const noexcept;
    [[nodiscard]] bool empty() const noexcept { return size() == 0; }
    [[nodiscard]] const TreeNode* begin() const noexcept;
    [[nodiscard]] const TreeNode* end() const noexcept;
    [[nodiscard]] const TreeNode& operator[](std::size_t index) const noexcept;
    [[nodiscard]] std::span<const TreeNode> span() const noexcept;

    // True when both lists are the very same storage (copies of one another).
    [[nodiscard]] bool sharesStorageWith(const TreeNodeList& other) const noexcept {
        return items_ == other.items_;
    }

    friend bool operator==(const TreeNodeList& a, const TreeNodeList& b);

private:
    friend class TreeTeardown;
    // Mutable only so the last owner can take the subtrees apart iteratively on destruction.
    std::shared_ptr<std::vector<TreeNode>> items_;
};

inline constexpr std::uint32_t unknownUid = 4294967295U;

struct TreeNode {
    std::string name;
    std::string path;
    NodeKind kind = NodeKind::file;
    std::uint64_t size = 0;
    std::uint64_t allocated = 0;
    FileCategory category = FileCategory::other;
    std::uint64_t mtimeMs = 0;
    std::uint64_t birthtimeMs = 0;
    std::uint64_t atimeMs = 0;
    std::uint32_t mode = 0;
    std::uint32_t uid = unknownUid;
    bool isComplete = true;
    bool isResumable = false;
    std::optional<std::int64_t> childCount;
    std::optional<TreeNodeList> children; // absent and empty are different values
    std::optional<bool> isAggregate;
    std::optional<std::uint64_t> itemCount;

    TreeNode() = default;
    // All seventeen fields in declared order; an absent birth or access time takes `mtimeMs`.
    TreeNode(std::string name, std::string path, NodeKind kind, std::uint64_t size, std::uint64_t allocated,
             FileCategory category, std::uint64_t mtimeMs, std::optional<std::uint64_t> birthtimeMs,
             std::optional<std::uint64_t> atimeMs, std::uint32_t mode, std::uint32_t uid, bool isComplete,
             bool isResumable, std::optional<std::int64_t> childCount, std::optional<TreeNodeList> children,
             std::optional<bool> isAggregate, std::optional<std::uint64_t> itemCount);

    // A "Smaller items" node gathers some of a folder's entries under the folder's own path, so
    // nothing may act on its path as if it named this node (no move, queue, reveal or open).
    [[nodiscard]] bool isGathered() const noexcept { return isAggregate.value_or(false); }

    // `path` + ":" + `name`; lists and charts key their rows by it.
    [[nodiscard]] std::string id() const;

    // The children, or an empty span when they are absent.
    [[nodiscard]] std::span<const TreeNode> childSpan() const noexcept {
        return children ? children->span() : std::span<const TreeNode>{};
    }

    // Field-wise over the whole subtree; text by canonical equivalence.
    friend bool operator==(const TreeNode& a, const TreeNode& b);
};

inline const TreeNode& TreeNodeList::operator[](std::size_t index) const noexcept {
    return begin()[index];
}

inline std::span<const TreeNode> TreeNodeList::span() const noexcept {
    return {begin(), size()};
}

// Visits every node of the tree depth first, parent before children, children in list order,
// without recursion. `visit(node, depth)` returns false to skip the node's children.
template <class Visitor> void walkTree(const TreeNode& root, Visitor&& visit) {
    struct Frame {
        const TreeNode* node;
        std::size_t depth;
    };
    std::vector<Frame> stack{{&root, 0}};
    while (!stack.empty()) {
        const Frame frame = stack.back();
        stack.pop_back();
        if (!visit(*frame.node, frame.depth)) {
            continue;
        }
        const auto children = frame.node->childSpan();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back({&*it, frame.depth + 1});
        }
    }
}

} // namespace sorvane

template <> struct std::hash<sorvane::TreeNode> {
    std::size_t operator()(const sorvane::TreeNode& node) const;
};
