#include <sorvane/scanner/NodeFactory.h>
#include <sorvane/scanner/TreeBuilders.h>

#include <sorvane/core/Paths.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace sorvane::scanner {
namespace {

// Which folders are listed, then their nodes (the walk summed the folders' sizes): every pass is a loop over
// the folders in breadth-first order (or its reverse), never a recursion, so trees of any depth are safe.
class FinalTree {
public:
    FinalTree(FolderRecord& root, std::uint64_t nodeBudget, std::size_t threadCount)
        : root_(root)
        , nodeBudget_(nodeBudget)
        , threadCount_(std::max<std::size_t>(1, threadCount)) {}

    [[nodiscard]] TreeNode build(const std::string& escapedTargetPath) {
        collectFolders();
        threshold_ = std::max<std::uint64_t>(1, root_.totalSize / std::max<std::uint64_t>(1, nodeBudget_));
        SubtreeParts parts = splitIntoSubtrees(order_);
        chooseListed(parts);
        keepListed(parts);
        return makeNodes(escapedTargetPath, parts);
    }

private:
    // Folders split into subtrees small enough to share out among the threads, each in breadth-first
    // order, and the folders above them.
    struct SubtreeParts {
        std::vector<std::vector<FolderRecord*>> subtrees;
        std::vector<FolderRecord*> top;
    };

    // Folders that hold unwalked parts stay visible whatever their size, so they can be loaded later.
    [[nodiscard]] bool qualifies(const ChildEntry& child) const noexcept {
        return child.size() >= threshold_ || !child.complete();
    }

    // Every folder, breadth-first, each one's `listedIndex` its place here until the listed are known.
    void collectFolders() {
        order_.push_back(&root_);
        // Through the subfolder lists, which are small, rather than every entry record.
        for (std::size_t at = 0; at < order_.size(); ++at) {
            const FolderRecord& folder = *order_[at];
            order_.insert(order_.end(), folder.subfolders, folder.subfolders + folder.subfolderCount);
        }
        for (std::size_t index = 0; index < order_.size(); ++index) {
            order_[index]->listedIndex = index;
        }
    }

    // The parts of all folders serve for the listed ones: a subtree holds every folder below its
    // root, so what is left of it is a subtree still, in breadth-first order.
    static void keepListed(SubtreeParts& parts) {
        const auto unlisted = [](const FolderRecord* folder) { return !folder->listed; };
        std::erase_if(parts.top, unlisted);
        for (auto& subtree : parts.subtrees) {
            std::erase_if(subtree, unlisted);
        }
        std::erase_if(parts.subtrees, [](const auto& subtree) { return subtree.empty(); });
        std::ranges::sort(parts.subtrees, std::greater{}, &std::vector<FolderRecord*>::size);
    }

    // Whether each folder is listed depends only on its parent's choice, so below the top levels the
    // subtrees are decided apart, on the worker count of threads: this is a pass over every entry.
    void chooseListed(const SubtreeParts& parts) {
        root_.listed = true;
        for (FolderRecord* folder : parts.top) {
            chooseListedBelow(*folder);
        }
        runShared(order_.size(), parts.subtrees, [this](const std::vector<FolderRecord*>& subtree) {
            for (FolderRecord* folder : subtree) {
                chooseListedBelow(*folder);
            }
        });
    }

    // One pass over the entries: qualifying subfolders are listed at once; the only small entry,
    // when there is just one, is listed as itself (a node standing for one entry would say less).
    void chooseListedBelow(FolderRecord& folder) const {
        if (!folder.listed) {
            return;
        }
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

    [[nodiscard]] TreeNode makeNodes(const std::string& escapedTargetPath, const SubtreeParts& parts) {
        // Paths top-down, nodes bottom-up; a listed folder's node waits in `built_` for its parent.
        for (FolderRecord* folder : order_) {
            if (folder->listed) {
                folder->listedIndex = listed_.size();
                listed_.push_back(folder);
            }
        }
        folderPaths_.resize(listed_.size());
        folderPaths_.front() = escapedTargetPath;
        built_.resize(listed_.size());
        findPaths(parts.top);
        // Each subtree touches only its own folders' slots of `built_` and `folderPaths_`, and reads
        // its root's parent's path, found before.
        runShared(listed_.size(), parts.subtrees, [this](const std::vector<FolderRecord*>& subtree) {
            findPaths(subtree);
            for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
                buildNode(**it);
            }
        });
        for (auto it = parts.top.rbegin(); it != parts.top.rend(); ++it) {
            buildNode(**it);
        }
        return std::move(*built_.front());
    }

    // `folders` in breadth-first order, each parent's path already found (the root's is given).
    void findPaths(const std::vector<FolderRecord*>& folders) {
        for (FolderRecord* folder : folders) {
            if (folder->parent != nullptr) {
                folderPaths_[folder->listedIndex] =
                    nodes::childPath(folderPaths_[folder->parent->listedIndex], *folder->entry);
            }
        }
    }

    // `folders` breadth-first, each one's `listedIndex` its place there.
    [[nodiscard]] SubtreeParts splitIntoSubtrees(const std::vector<FolderRecord*>& folders) const {
        std::vector<std::size_t> below(folders.size(), 1); // folders in each one's subtree
        for (std::size_t index = folders.size(); index-- > 1;) {
            below[folders[index]->parent->listedIndex] += below[index];
        }
        const std::size_t largestPart = std::max<std::size_t>(1, folders.size() / (threadCount_ * 4));
        constexpr std::size_t topPart = std::numeric_limits<std::size_t>::max();
        std::vector<std::size_t> part(folders.size(), topPart);
        SubtreeParts parts;
        parts.top.push_back(folders.front());
        for (std::size_t index = 1; index < folders.size(); ++index) {
            FolderRecord* folder = folders[index];
            std::size_t& mine = part[index];
            mine = part[folder->parent->listedIndex];
            if (mine == topPart && below[index] <= largestPart) {
                mine = parts.subtrees.size();
                parts.subtrees.emplace_back();
            }
            (mine == topPart ? parts.top : parts.subtrees[mine]).push_back(folder);
        }
        // Largest first, so no thread is left with a big one at the end.
        std::ranges::sort(parts.subtrees, std::greater{}, &std::vector<FolderRecord*>::size);
        return parts;
    }

    // `work` for every subtree, taken largest first by whichever thread is free; `folders` is how many
    // the subtrees were split from.
    template <class Work>
    void runShared(std::size_t folders, const std::vector<std::vector<FolderRecord*>>& subtrees,
                   const Work& work) const {
        std::atomic<std::size_t> next{0};
        const auto doSome = [&] {
            for (std::size_t at = next.fetch_add(1); at < subtrees.size(); at = next.fetch_add(1)) {
                work(subtrees[at]);
            }
        };
        // Starting threads costs more than a small tree takes on one.
        constexpr std::size_t smallestShared = 2048; // folders
        const std::size_t threads = folders < smallestShared ? 1 : std::min(threadCount_, subtrees.size());
        std::vector<std::jthread> helpers;
        for (std::size_t index = 1; index < threads; ++index) {
            helpers.emplace_back(doSome);
        }
        doSome();
    }

    void buildNode(FolderRecord& folder) {
        std::string& path = folderPaths_[folder.listedIndex];
        nodes::FolderSummary summary{folder.totalSize, folder.totalAllocated, folder.subtreeComplete, false,
                                     std::nullopt,     std::nullopt};
        if (!folder.unreadable) {
            summary.childCount = folder.childCount();
            summary.children = TreeNodeList{childrenOf(folder, path)};
        }
        built_[folder.listedIndex] =
            std::make_unique<TreeNode>(nodes::folderNode(*folder.entry, std::move(path), std::move(summary)));
    }

    [[nodiscard]] std::vector<TreeNode> childrenOf(const FolderRecord& folder, const std::string& path) {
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
                children.push_back(std::move(*built_[child.folder->listedIndex]));
                built_[child.folder->listedIndex].reset();
            } else {
                children.push_back(nodes::unenteredNode(entry, nodes::childPath(path, entry)));
            }
        }
        nodes::finishChildren(children, path, gathered);
        return children;
    }

    FolderRecord& root_;
    std::uint64_t nodeBudget_;
    std::size_t threadCount_;
    std::uint64_t threshold_ = 1;
    std::vector<FolderRecord*> order_;
    std::vector<FolderRecord*> listed_; // breadth-first
    std::vector<std::string> folderPaths_;
    // Each node is freed as its parent takes it over, so the tree is never held twice over.
    std::vector<std::unique_ptr<TreeNode>> built_;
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

ScanResult buildFinalResult(ParallelWalk& walk, const ResultStamp& stamp) {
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
        tree = FinalTree{root, settings.nodeBudget, settings.threadCount}.build(targetPath);
    }
    return assembleResult(walk, std::move(tree), largest.get(), stamp);
}

} // namespace sorvane::scanner
