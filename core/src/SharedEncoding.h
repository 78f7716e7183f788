#pragma once
// A large tree is encoded on several threads: runs of sibling subtrees of at most a fraction of the
// tree each are encoded on their own, in the order the text holds them, while the record is written
// around them and takes each run's text as it reaches it. The text is that of one thread.
// Finding the runs takes the size of every subtree. Reading the nodes is most of that (they were just
// built on other threads, so nearly every one is a cache miss): the shallow levels are read here, the
// subtrees below them are counted by the encoders before they start encoding.
// Private to the record encoder.

#include "RecordWriter.h"

#include <sorvane/core/WorkerTeam.h>

#include <atomic>
#include <cstddef>
#include <exception>
#include <limits>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace sorvane::json::detail {

class SharedEncoding final : public EncodedSubtrees {
public:
    static constexpr std::size_t smallestShared = 8192; // nodes; below this one thread is quicker

    // The team's threads are the encoders; the caller's, which writes the record, is one more.
    SharedEncoding(const TreeNode& root, WorkerTeam& team);
    SharedEncoding(const SharedEncoding&) = delete;
    SharedEncoding& operator=(const SharedEncoding&) = delete;
    // When the record failed before taking every run, the encoders stop after their current one.
    ~SharedEncoding() override;

    [[nodiscard]] bool startsPiece(const TreeNode& node) const override { return indexOf_.contains(&node); }
    [[nodiscard]] Piece take(const TreeNode& node) override;

private:
    // A node and the number of nodes in its subtree, itself included.
    struct Counted {
        const TreeNode* node;
        std::size_t size;
    };

    static constexpr std::size_t noDepth = std::numeric_limits<std::size_t>::max();

    // The nodes at one depth, in the order of the text.
    struct Level {
        std::size_t depth = noDepth;
        std::vector<const TreeNode*> nodes;
        std::size_t above = 0; // nodes in the levels above
    };

    // The shallowest level with enough subtrees to share among `threads`, once it and the levels
    // above hold more nodes than a partial tree; none when the tree ends first.
    static Level firstWideLevel(const TreeNode& root, std::size_t threads);
    // Appends the subtree depth first, parent before children, with the sizes; the nodes at
    // `countedDepth` are not walked but taken, already counted, from `counted()` in turn.
    template <class TakeCounted>
    static void appendInOrder(const TreeNode& root, std::size_t countedDepth, std::vector<Counted>& nodes,
                              TakeCounted&& counted);
    // Under every node of more than `largest` nodes, its children of at most `largest` nodes, grouped
    // into runs of consecutive siblings of at most `largest` nodes together; in the order of the text.
    static std::vector<std::span<const TreeNode>> split(const std::vector<Counted>& nodes,
                                                        std::size_t threads);
    // Every node depth first, parent before children, with its subtree's size: the levels above `top`
    // read here, the subtrees below counted on every thread.
    std::vector<Counted> countedInOrder(const TreeNode& root, const Level& top);
    // One thread fewer than the processors: the writer's thread is the last. With one more, the
    // writer, which every run's text waits for, was often taken off the processor for an encoder.
    void startEncoders();
    void letEncodersGo();
    void countSome();
    void encodeSome();

    std::vector<std::span<const TreeNode>> runs_;
    std::unordered_map<const TreeNode*, std::size_t> indexOf_;
    std::vector<Piece> pieces_;
    std::vector<std::exception_ptr> failures_;
    std::vector<std::atomic<bool>> done_;
    std::size_t aheadAtMost_; // runs encoded beyond the last one taken, whatever their size
    static constexpr std::size_t heldAtMost = 2 << 20; // bytes of text waiting, beyond those runs
    std::atomic<std::size_t> held_{0};
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> taken_{0};
    std::vector<const TreeNode*> subtreeRoots_; // counted by the encoders before the runs are found
    std::vector<std::vector<Counted>> subtrees_;
    std::atomic<std::size_t> nextCounted_{0};
    std::atomic<std::size_t> counted_{0};
    std::atomic<bool> countFailed_{false};
    std::exception_ptr countFailure_;
    std::atomic<bool> ready_{false}; // the runs are known
    WorkerTeam& team_;
    std::optional<WorkerTeam::Round> encoders_; // last, so it ends before the rest goes
};

} // namespace sorvane::json::detail
