/*
 * Turns a walk that is still running into a result that can be printed before the end. The tree is
 * laid out breadth first: a growing list of visited folders is worked through from the front, and
 * each visit records which entries it saw and with what totals. The nodes are then built from the
 * back of the list, so children are ready before the parent that takes them. Entries too small a
 * share of the root's total are summed into one gathered remainder instead of getting nodes of
 * their own.
 */
#include <sorvane/scanner/NodeFactory.h>
#include <sorvane/scanner/TreeBuilders.h>

#include <sorvane/core/Paths.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace sorvane::scanner {
namespace {

// Marks an entry that has no visit of its own: a file, a folder the walk did not enter, or one too
// small to list.
constexpr std::size_t notVisited = std::numeric_limits<std::size_t>::max();

// Reads only what workers have published (a folder's entries once it is read, the running totals of
// the top levels, completion flags), and reads every value once, so the tree is consistent with
// itself even while the counts move on underneath.
class PartialTree {
public:
    PartialTree(const FolderRecord& root, std::uint32_t depth)
        : root_(root)
        , depth_(depth) {}

    // Meant for one call per object: the visit and entry lists are filled here and not cleared,
    // and the finished root is moved out.
    [[nodiscard]] TreeNode build(const std::string& escapedTargetPath) {
        // With a budget of 1000, a root total of 5,000,000 gives a threshold of 5000. Early on the
        // division can give 0; the floor of 1 then still sends empty items to the remainder.
        threshold_ =
            std::max<std::uint64_t>(1, root_.runningSize.load(std::memory_order_relaxed) / partialNodeBudget);
        visits_.push_back({&root_, escapedTargetPath, 0, 0, false});
        // The size is read again on every pass because visitChildren appends to the list, and an
        // index stays valid when the vector reallocates.
        for (std::size_t at = 0; at < visits_.size(); ++at) {
            visitChildren(at);
        }
        std::vector<TreeNode> built(visits_.size());
        // A child is appended after its parent and so has the higher index; counting down finishes
        // its node before the parent moves it out.
        for (std::size_t index = visits_.size(); index-- > 0;) {
            built[index] = folderNode(visits_[index], built);
        }
        return std::move(built.front());
    }

private:
    // One entry with its totals as they were when its folder was visited. The choice to visit and
    // the later choice to list or gather both use these copies, so they agree even if the running
    // totals have moved.
    struct Shown {
        const EntryRecord* entry;
        std::uint64_t size;
        std::uint64_t allocated;
        bool complete;
        std::size_t visit; // index of the child folder's visit, or notVisited
    };
    // The entries of an expanded folder are the shownCount items of shown_ from firstShown on.
    // They lie side by side because one visit adds all its entries before the next begins.
    struct Visit {
        const FolderRecord* folder;
        std::string path;
        std::size_t firstShown;
        std::size_t shownCount;
        bool expanded;
    };

    void visitChildren(std::size_t at) {
        const FolderRecord& folder = *visits_[at].folder;
        // The flag is acquired before entries() is touched, so entries published ahead of it are
        // visible here. A folder that fails either test keeps its own totals but gets no list of
        // children.
        if (folder.depth >= depth_ || !folder.read.load(std::memory_order_acquire)) {
            return;
        }
        visits_[at].expanded = true;
        visits_[at].firstShown = shown_.size();
        for (const ChildEntry child : folder.entries()) {
            const EntryRecord& entry = child.entry;
            Shown item{&entry, entry.size, entry.allocated, true, notVisited};
            switch (entry.fate) {
            case FolderFate::entered:
                item.size = child.folder->runningSize.load(std::memory_order_relaxed);
                item.allocated = child.folder->runningAllocated.load(std::memory_order_relaxed);
                item.complete = child.folder->complete.load(std::memory_order_acquire);
                // Folders still being walked are shown while the tree has room: that is where the
                // numbers will move.
                if (item.size >= threshold_ || (!item.complete && visits_.size() < partialNodeBudget)) {
                    // Taken before the push, the current size is the index the new visit will
                    // have. visits_ is indexed afresh around the push, since a reference into it
                    // would dangle after a reallocation.
                    item.visit = visits_.size();
                    visits_.push_back({child.folder, nodes::childPath(visits_[at].path, entry), 0, 0, false});
                }
                break;
            // The flag counts when the entry is summed into the remainder; a node of its own is
            // made from the entry record instead.
            case FolderFate::depthLimit:
                item.complete = false;
                break;
            default:
                break;
            }
            shown_.push_back(item);
        }
        visits_[at].shownCount = shown_.size() - visits_[at].firstShown;
    }

    [[nodiscard]] TreeNode folderNode(const Visit& visit, std::vector<TreeNode>& built) {
        const FolderRecord& folder = *visit.folder;
        const bool complete = folder.complete.load(std::memory_order_acquire);
        // Read after the children's totals, so a folder is never shown smaller than what it lists.
        nodes::FolderSummary summary{folder.runningSize.load(std::memory_order_relaxed),
                                     folder.runningAllocated.load(std::memory_order_relaxed),
                                     complete,
                                     folder.deferred && !complete,
                                     std::nullopt,
                                     std::nullopt};
        // Left unset otherwise, so an unknown count is not mistaken for zero children.
        if (folder.read.load(std::memory_order_acquire) && !folder.unreadable) {
            summary.childCount = folder.childCount();
        }
        if (visit.expanded && visit.shownCount != 0) {
            summary.children = TreeNodeList{childrenOf(visit, built)};
        }
        return nodes::folderNode(*folder.entry, visit.path, std::move(summary));
    }

    // Starts from what the folder record has already folded, adds the small entries, and makes
    // nodes for the rest. Child nodes are moved out of built, so a visit can be asked for its
    // children once.
    [[nodiscard]] std::vector<TreeNode> childrenOf(const Visit& visit, std::vector<TreeNode>& built) const {
        std::vector<TreeNode> children;
        nodes::Gathered gathered;
        gathered.add(visit.folder->folded);
        for (std::size_t index = visit.firstShown; index < visit.firstShown + visit.shownCount; ++index) {
            const Shown& item = shown_[index];
            const EntryRecord& entry = *item.entry;
            // A small folder that was given a visit because it is still being walked is listed all
            // the same.
            if (item.size < threshold_ && item.visit == notVisited) {
                gathered.add(entry, item.size, item.allocated, item.complete);
                continue;
            }
            // The index is valid here: visitChildren gives a visit to every entered folder at or
            // above the threshold, and smaller ones without a visit were gathered above.
            if (entry.fate == FolderFate::entered) {
                children.push_back(std::move(built[item.visit]));
            } else {
                children.push_back(nodes::unenteredNode(entry, nodes::childPath(visit.path, entry)));
            }
        }
        nodes::finishChildren(children, visit.path, gathered);
        return children;
    }

    const FolderRecord& root_;
    std::uint32_t depth_;
    std::uint64_t threshold_ = 1;
    std::vector<Visit> visits_;
    std::vector<Shown> shown_;
};

} // namespace

// The depth stops at the levels that keep running totals, and the list of largest files stays
// empty in a partial result.
ScanResult buildPartialResult(const ParallelWalk& walk, const ResultStamp& stamp) {
    const std::string targetPath = paths::escapedPath(walk.settings().targetPath);
    TreeNode root = PartialTree{walk.root(), ParallelWalk::runningTotalsDepth}.build(targetPath);
    return assembleResult(walk, std::move(root), {}, stamp);
}

} // namespace sorvane::scanner
