#include <sorvane/scanner/HeapPolicy.h>
#include <sorvane/scanner/NodeFactory.h>
#include <sorvane/scanner/TreeBuilders.h>

#include <sorvane/core/Paths.h>
#include <sorvane/core/WorkerTeam.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sorvane::scanner {
namespace {

// Which folders are listed, then their nodes (the walk summed the folders' sizes and counted the
// folders of every subtree): loops over the folders in breadth-first order (or its reverse), never
// a recursion, so trees of any depth are safe.
class FinalTree {
public:
    // The team's threads and the caller's build the subtrees.
    FinalTree(FolderRecord& root, std::uint64_t nodeBudget, WorkerTeam& team)
        : root_(root)
        , nodeBudget_(nodeBudget)
        , team_(team)
        , threadCount_(team.size() + 1) {}

    [[nodiscard]] TreeNode build(const std::string& escapedTargetPath) {
        threshold_ = std::max<std::uint64_t>(1, root_.totalSize / std::max<std::uint64_t>(1, nodeBudget_));
        splitIntoSubtrees();
        root_.listed = true;
        topPaths_.front() = escapedTargetPath;
        for (FolderRecord* folder : top_) {
            if (folder->listed) {
                chooseListedBelow(*folder);
                if (folder->parent != nullptr) {
                    topPaths_[folder->listedIndex] =
                        nodes::childPath(topPaths_[folder->parent->listedIndex], *folder->entry);
                }
            }
        }
        runShared([this](FolderRecord* subtreeRoot) { buildSubtree(*subtreeRoot); });
        for (auto it = top_.rbegin(); it != top_.rend(); ++it) {
            if ((*it)->listed) {
                topNodes_[(*it)->listedIndex] = buildNode(**it, topPaths_, topNodes_);
            }
        }
        return std::move(*topNodes_.front());
    }

private:
    // Folders that hold unwalked parts stay visible whatever their size, so they can be loaded later.
    [[nodiscard]] bool qualifies(const ChildEntry& child) const noexcept {
        return child.size() >= threshold_ || !child.complete();
    }

    // The folders with more than a share of the tree below them form the top, breadth-first; their
    // subfolders with at most that share are the roots of subtrees, which the threads share out.
    // Each top folder's `listedIndex` is its place in `top_`, each subtree root's the slot after the
    // top's that its node is left in for its parent.
    void splitIntoSubtrees() {
        const std::size_t largestPart = std::max<std::size_t>(1, root_.foldersInSubtree / (threadCount_ * 4));
        top_.push_back(&root_);
        for (std::size_t at = 0; at < top_.size(); ++at) {
            const FolderRecord& folder = *top_[at];
            for (FolderRecord* child : std::span{folder.subfolders, folder.subfolderCount}) {
                (child->foldersInSubtree > largestPart ? top_ : subtreeRoots_).push_back(child);
            }
        }
        for (std::size_t index = 0; index < top_.size(); ++index) {
            top_[index]->listedIndex = index;
        }
        for (std::size_t index = 0; index < subtreeRoots_.size(); ++index) {
            subtreeRoots_[index]->listedIndex = top_.size() + index;
        }
        topPaths_.resize(top_.size());
        topNodes_.resize(top_.size() + subtreeRoots_.size());
        // Largest first, so no thread is left with a big one at the end.
        std::ranges::stable_sort(subtreeRoots_, std::greater{}, &FolderRecord::foldersInSubtree);
    }

    // One pass over the entries: qualifying subfolders are listed at once; the only small entry,
    // when there is just one, is listed as itself (a node standing for one entry would say less).
    void chooseListedBelow(FolderRecord& folder) const {
        // Folded entries are small, and a folder with any keeps one small entry besides.
        std::uint32_t small = folder.folded.count;
        FolderRecord* smallFolder = nullptr;
        for (const ChildEntry child : folder.entries()) {
            if (qualifies(child)) {
                if (child.folder != nullptr) {
                    child.folder->listed = true;
                }
            } else {
                ++small;
                smallFolder = child.folder;
            }
        }
        folder.gatheredCount = small == 1 ? 0 : small;
        if (small == 1 && smallFolder != nullptr) {
            smallFolder->listed = true;
        }
    }

    // A subtree whose root's parent is done with: which of its folders are listed and their paths
    // top-down, then their nodes bottom-up, all on one thread and in storage of its own. Its root's
    // node goes to the root's slot among the top's.
    void buildSubtree(FolderRecord& subtreeRoot) {
        if (!subtreeRoot.listed) {
            return;
        }
        std::vector<FolderRecord*> listed{&subtreeRoot}; // breadth-first
        std::vector<std::string> paths{
            nodes::childPath(topPaths_[subtreeRoot.parent->listedIndex], *subtreeRoot.entry)};
        for (std::size_t at = 0; at < listed.size(); ++at) {
            FolderRecord& folder = *listed[at];
            chooseListedBelow(folder);
            for (FolderRecord* child : std::span{folder.subfolders, folder.subfolderCount}) {
                if (child->listed) {
                    child->listedIndex = listed.size();
                    listed.push_back(child);
                    paths.push_back(nodes::childPath(paths[at], *child->entry));
                }
            }
        }
        std::vector<std::unique_ptr<TreeNode>> built(listed.size());
        for (std::size_t at = listed.size(); at-- > 1;) {
            built[at] = buildNode(*listed[at], paths, built);
        }
        topNodes_[subtreeRoot.listedIndex] = buildNode(subtreeRoot, paths, built, 0);
    }

    // About what one thread's share of a 300,000-file tree takes, in many small allocations.
    static constexpr std::size_t heapRoomPerThread = std::size_t{4} << 20;

    // `work` for every subtree root, taken largest first by whichever thread is free.
    template <class Work> void runShared(const Work& work) const {
        std::atomic<std::size_t> next{0};
        const auto doSome = [&] {
            heap::reserveForThisThread(heapRoomPerThread);
            for (std::size_t at = next.fetch_add(1); at < subtreeRoots_.size(); at = next.fetch_add(1)) {
                work(subtreeRoots_[at]);
            }
        };
        // Waking threads costs more than a small tree takes on one.
        constexpr std::size_t smallestShared = 2048; // folders
        const std::size_t threads =
            root_.foldersInSubtree < smallestShared ? 1 : std::min(threadCount_, subtreeRoots_.size());
        WorkerTeam::Round helpers = team_.start(threads - 1, doSome);
        doSome();
        helpers.wait();
    }

    // `paths` and `built` are indexed by `listedIndex`, except that the folder's own path is at
    // `pathIndex` when given; each child's node is freed from `built` as it is taken over.
    [[nodiscard]] std::unique_ptr<TreeNode> buildNode(FolderRecord& folder, std::vector<std::string>& paths,
                                                      std::vector<std::unique_ptr<TreeNode>>& built,
                                                      std::optional<std::size_t> pathIndex = std::nullopt) {
        std::string& path = paths[pathIndex.value_or(folder.listedIndex)];
        nodes::FolderSummary summary{folder.totalSize, folder.totalAllocated, folder.subtreeComplete, false,
                                     std::nullopt,     std::nullopt};
        if (!folder.unreadable) {
            summary.childCount = folder.childCount();
            summary.children = TreeNodeList{childrenOf(folder, path, built)};
        }
        return std::make_unique<TreeNode>(
            nodes::folderNode(*folder.entry, std::move(path), std::move(summary)));
    }

    [[nodiscard]] std::vector<TreeNode> childrenOf(const FolderRecord& folder, const std::string& path,
                                                   std::vector<std::unique_ptr<TreeNode>>& built) {
        std::vector<TreeNode> children;
        children.reserve(folder.childCount() - folder.gatheredCount + (folder.gatheredCount != 0 ? 1 : 0));
        nodes::Gathered gathered;
        gathered.add(folder.folded);
        for (const ChildEntry child : folder.entries()) {
            const EntryRecord& entry = child.entry;
            if (folder.gatheredCount != 0 && !qualifies(child)) {
                gathered.add(entry, child.size(), child.allocated(), child.complete());
                continue;
            }
            if (child.folder != nullptr) {
                std::unique_ptr<TreeNode>& slot = built[child.folder->listedIndex];
                children.push_back(std::move(*slot));
                slot.reset();
            } else {
                children.push_back(nodes::unenteredNode(entry, nodes::childPath(path, entry)));
            }
        }
        nodes::finishChildren(children, path, gathered);
        return children;
    }

    FolderRecord& root_;
    std::uint64_t nodeBudget_;
    WorkerTeam& team_;
    std::size_t threadCount_;
    std::uint64_t threshold_ = 1;
    std::vector<FolderRecord*> top_;          // breadth-first
    std::vector<FolderRecord*> subtreeRoots_; // largest first
    std::vector<std::string> topPaths_;
    // The top's nodes, then the subtree roots'; each is freed as its parent takes it over, so the
    // tree is never held twice over.
    std::vector<std::unique_ptr<TreeNode>> topNodes_;
};

std::vector<FileEntry> largestFiles(const ParallelWalk& walk, const std::string& escapedTargetPath) {
    struct Candidate {
        const FileCandidate* file;
        std::string path;
    };
    std::vector<FileCandidate> all = walk.largestFileCandidates();
    // Every worker's largest files: only those at least as large as the list's smallest can be in
    // it, and only their paths (which break ties) are needed.
    const std::size_t count = std::min(all.size(), ParallelWalk::largestFileCount);
    if (count == 0) {
        return {};
    }
    std::ranges::nth_element(all, all.begin() + static_cast<std::ptrdiff_t>(count - 1), std::greater{},
                             &FileCandidate::size);
    const std::uint64_t smallest = all[count - 1].size;
    std::vector<Candidate> candidates;
    for (const FileCandidate& file : all) {
        if (file.size >= smallest) {
            candidates.push_back(
                {&file, nodes::childPath(nodes::folderPath(*file.folder, escapedTargetPath), *file.entry)});
        }
    }
    std::ranges::sort(candidates, [](const Candidate& a, const Candidate& b) {
        return a.file->size != b.file->size ? a.file->size > b.file->size : a.path < b.path;
    });
    std::vector<FileEntry> entries;
    entries.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        entries.push_back(
            nodes::fileEntry(*candidates[index].file->entry, std::move(candidates[index].path)));
    }
    return entries;
}

} // namespace

ScanResult buildFinalResult(ParallelWalk& walk, const ResultStamp& stamp, WorkerTeam& team) {
    const ScanSettings& settings = walk.settings();
    const std::string targetPath = paths::escapedPath(settings.targetPath);
    FolderRecord& root = walk.root();
    // The list only reads the records' names and parents, which the tree's build leaves alone, so it
    // is made beside the tree rather than after it.
    std::future<std::vector<FileEntry>> largest =
        std::async(std::launch::async, [&walk, &targetPath] { return largestFiles(walk, targetPath); });
    TreeNode tree;
    if (root.entry->fate == FolderFate::depthLimit) {
        tree = nodes::unenteredNode(*root.entry, targetPath);
    } else {
        tree = FinalTree{root, settings.nodeBudget, team}.build(targetPath);
    }
    return assembleResult(walk, std::move(tree), largest.get(), stamp);
}

} // namespace sorvane::scanner
