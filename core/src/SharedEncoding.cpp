#include "SharedEncoding.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <utility>

namespace sorvane::json::detail {

SharedEncoding::SharedEncoding(const TreeNode& root, WorkerTeam& team)
    : aheadAtMost_(team.size() + 1)
    , team_(team) {
    const std::size_t threads = team.size() + 1;
    if (threads < 2) {
        return;
    }
    const Level top = firstWideLevel(root, threads);
    subtreeRoots_ = top.nodes;
    subtrees_.resize(subtreeRoots_.size());
    try {
        if (!subtreeRoots_.empty()) {
            startEncoders();
        }
        const std::vector<Counted> nodes = countedInOrder(root, top);
        if (nodes.size() >= smallestShared) {
            runs_ = split(nodes, threads);
        }
        pieces_ = std::vector<Piece>(runs_.size());
        failures_ = std::vector<std::exception_ptr>(runs_.size());
        done_ = std::vector<std::atomic<bool>>(runs_.size());
        for (std::size_t index = 0; index < runs_.size(); ++index) {
            indexOf_.emplace(runs_[index].data(), index);
        }
    } catch (...) {
        runs_.clear();
        letEncodersGo();
        throw;
    }
    if (!encoders_ && !runs_.empty()) {
        startEncoders();
    }
    letEncodersGo();
}

SharedEncoding::~SharedEncoding() {
    next_.store(runs_.size());
    taken_.store(runs_.size());
    taken_.notify_all();
}

EncodedSubtrees::Piece SharedEncoding::take(const TreeNode& node) {
    const std::size_t index = indexOf_.at(&node);
    done_[index].wait(false);
    if (failures_[index]) {
        std::rethrow_exception(failures_[index]);
    }
    held_.fetch_sub(pieces_[index].text.size());
    taken_.fetch_add(1);
    taken_.notify_all();
    return std::move(pieces_[index]);
}

SharedEncoding::Level SharedEncoding::firstWideLevel(const TreeNode& root, std::size_t threads) {
    const std::size_t enoughSubtrees = threads * 8;
    std::vector<const TreeNode*> level{&root};
    Level below;
    std::size_t seen = 1;
    for (below.depth = 1;; ++below.depth) {
        below.nodes.clear();
        for (const TreeNode* node : level) {
            for (const TreeNode& child : node->childSpan()) {
                below.nodes.push_back(&child);
            }
        }
        seen += below.nodes.size();
        if (below.nodes.empty()) {
            return {};
        }
        if (seen >= smallestShared / 4 && below.nodes.size() >= enoughSubtrees) {
            below.above = seen - below.nodes.size();
            return below;
        }
        std::swap(level, below.nodes);
    }
}

template <class TakeCounted>
void SharedEncoding::appendInOrder(const TreeNode& root, std::size_t countedDepth,
                                   std::vector<Counted>& nodes, TakeCounted&& counted) {
    std::vector<std::size_t> open; // where the unfinished nodes are in `nodes`
    const auto closeTo = [&](std::size_t depth) {
        for (; open.size() > depth; open.pop_back()) {
            nodes[open.back()].size = nodes.size() - open.back();
        }
    };
    walkTree(root, [&](const TreeNode& node, std::size_t depth) {
        closeTo(depth);
        if (depth == countedDepth) {
            const std::span<const Counted> subtree = counted();
            nodes.insert(nodes.end(), subtree.begin(), subtree.end());
            return false;
        }
        open.push_back(nodes.size());
        nodes.push_back({&node, 0});
        return true;
    });
    closeTo(0);
}

std::vector<std::span<const TreeNode>> SharedEncoding::split(const std::vector<Counted>& nodes,
                                                             std::size_t threads) {
    const std::size_t largest = nodes.size() / (threads * 8);
    struct Run {
        std::size_t first; // where its first node is in `nodes`
        std::size_t count;
    };
    std::vector<Run> runs;
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        if (nodes[index].size <= largest) {
            continue;
        }
        std::size_t runSize = largest + 1; // no run open
        std::size_t child = index + 1;
        for (std::size_t left = nodes[index].node->childSpan().size(); left != 0; --left) {
            const std::size_t childSize = nodes[child].size;
            if (childSize > largest) {
                runSize = largest + 1;
            } else if (runSize + childSize <= largest) {
                ++runs.back().count;
                runSize += childSize;
            } else {
                runs.push_back({child, 1});
                runSize = childSize;
            }
            child += childSize;
        }
    }
    std::ranges::sort(runs, {}, &Run::first);
    std::vector<std::span<const TreeNode>> spans;
    spans.reserve(runs.size());
    for (const Run& run : runs) {
        spans.emplace_back(nodes[run.first].node, run.count);
    }
    return spans;
}

std::vector<SharedEncoding::Counted> SharedEncoding::countedInOrder(const TreeNode& root, const Level& top) {
    countSome();
    for (std::size_t counted = counted_.load(); counted < subtreeRoots_.size(); counted = counted_.load()) {
        counted_.wait(counted);
    }
    if (countFailure_) {
        std::rethrow_exception(countFailure_);
    }
    std::vector<Counted> nodes;
    nodes.reserve(top.above + std::transform_reduce(subtrees_.begin(), subtrees_.end(), std::size_t{0},
                                                    std::plus{},
                                                    [](const auto& counted) { return counted.size(); }));
    std::size_t subtree = 0;
    appendInOrder(root, top.depth, nodes, [&] { return std::span<const Counted>{subtrees_[subtree++]}; });
    subtrees_ = {};
    return nodes;
}

void SharedEncoding::startEncoders() {
    encoders_.emplace(team_.start(team_.size(), [this] {
        countSome();
        ready_.wait(false);
        encodeSome();
    }));
}

void SharedEncoding::letEncodersGo() {
    ready_.store(true);
    ready_.notify_all();
}

void SharedEncoding::countSome() {
    for (std::size_t index = nextCounted_.fetch_add(1); index < subtreeRoots_.size();
         index = nextCounted_.fetch_add(1)) {
        try {
            appendInOrder(*subtreeRoots_[index], noDepth, subtrees_[index],
                          [] { return std::span<const Counted>{}; });
        } catch (...) {
            if (!countFailed_.exchange(true)) {
                countFailure_ = std::current_exception(); // read once every count is done
            }
        }
        counted_.fetch_add(1);
        counted_.notify_all();
    }
}

void SharedEncoding::encodeSome() {
    for (std::size_t index = next_.fetch_add(1); index < runs_.size(); index = next_.fetch_add(1)) {
        // Texts not yet taken are held in memory, so the encoders stay only a little ahead; a little
        // in bytes as well as in runs, since a run the writer waits for (its thread taken off the
        // processor by another program, say) would otherwise stop every other encoder too.
        for (std::size_t taken = taken_.load(); index >= taken + aheadAtMost_ && held_.load() >= heldAtMost;
             taken = taken_.load()) {
            taken_.wait(taken);
        }
        try {
            std::string& text = pieces_[index].text;
            const ByteSink sink = [&text](std::string_view chunk) { text.append(chunk); };
            ChunkedOutput<rj::StringBuffer> output{sink};
            CompactWriter{output}.siblings(runs_[index]);
            output.flush();
            pieces_[index].count = runs_[index].size();
            held_.fetch_add(text.size());
        } catch (...) {
            failures_[index] = std::current_exception();
        }
        done_[index].store(true);
        done_[index].notify_one();
    }
}

} // namespace sorvane::json::detail
