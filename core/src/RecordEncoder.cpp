// Encoding of scanner records and saved scans with RapidJSON's streaming writers, straight from the
// values and iterative over the tree. Keys go out in code-point order, optional fields only when present.
#include <sorvane/core/detail/RapidJson.h>
#include "RecordKeys.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <numeric>
#include <limits>
#include <optional>
#include <span>
#include <sorvane/core/Error.h>
#include <sorvane/core/RecordCodec.h>
#include <sorvane/core/Text.h>
#include <sorvane/core/WorkerTeam.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sorvane::json {
namespace {

namespace rj = sorvane_rapidjson;

constexpr std::size_t chunkSize = 64 * 1024;
constexpr unsigned snapshotIndent = 2;

// Nesting beyond this many levels is written without line breaks or indentation. Indented
// throughout, a tree 100,000 levels deep would take hundreds of gigabytes: every line carries
// indentation in proportion to its depth. Real trees stay well above the limit and come out fully pretty.
constexpr std::size_t indentedNesting = 64;

// The pretty writer's buffer. RapidJSON ends every line with a line feed followed by the next
// line's indentation (PutN); the line feed is held back until the indentation shows how deep the
// next line is, and both are dropped below `indentedNesting`. Raw line feeds occur nowhere else:
// strings write theirs escaped.
class SnapshotBuffer : public rj::StringBuffer {
public:
    void Put(char c) {
        if (c == '\n') {
            lineFeedPending_ = true;
        } else {
            rj::StringBuffer::Put(c);
        }
    }

    void PutIndent(char c, std::size_t count) {
        const bool lineFeed = std::exchange(lineFeedPending_, false);
        if (count > indentedNesting * snapshotIndent) {
            return;
        }
        char* out = Push(count + (lineFeed ? 1 : 0));
        if (lineFeed) {
            *out++ = '\n';
        }
        std::memset(out, c, count);
    }

private:
    bool lineFeedPending_ = false;
};

// Found by RapidJSON through argument-dependent lookup: the indentation hook, and the reserved
// fast paths RapidJSON gives its own StringBuffer.
[[maybe_unused]] void PutN(SnapshotBuffer& buffer, char c, std::size_t count) {
    buffer.PutIndent(c, count);
}
[[maybe_unused]] void PutReserve(SnapshotBuffer& buffer, std::size_t count) {
    buffer.Reserve(count);
}
[[maybe_unused]] void PutUnsafe(SnapshotBuffer& buffer, char c) {
    buffer.PutUnsafe(c);
}

// Collects the writer's output and hands it to the sink in chunks of about `chunkSize` bytes.
template <class Buffer> class ChunkedOutput {
public:
    explicit ChunkedOutput(const ByteSink& sink)
        : sink_(sink) {}

    [[nodiscard]] Buffer& buffer() noexcept { return buffer_; }

    void flushIfFull() {
        if (buffer_.GetSize() >= chunkSize) {
            flush();
        }
    }

    // Text already encoded, handed on after what the writer has so far.
    void passOn(std::string_view text) {
        flush();
        sink_(text);
    }

    void flush() {
        if (buffer_.GetSize() > 0) {
            sink_(std::string_view{buffer_.GetString(), buffer_.GetSize()});
            buffer_.Clear();
        }
    }

private:
    const ByteSink& sink_; // non-owning: the caller's sink outlives the encoding
    Buffer buffer_;
};

// JSON string literals, quotes included, of texts that need no escaping (our keys and the raw values
// of enumerations), written raw so they skip the writer's escaping loop: keys are most of the strings
// of a record.
template <std::size_t N> std::array<std::string, N> quoteAll(const std::array<std::string_view, N>& texts) {
    std::array<std::string, N> quoted;
    for (std::size_t i = 0; i < N; ++i) {
        quoted[i] = '"' + std::string{texts[i]} + '"';
    }
    return quoted;
}

template <class Key> const auto quotedKeys = quoteAll(keys::tableOf<Key>());

// Indexed by the enumeration's value.
template <RawValueEnum E>
const auto quotedRawValues = [] {
    constexpr auto& table = RawValues<E>::table;
    std::array<std::string_view, table.size()> texts;
    for (const auto& [value, text] : table) {
        texts[static_cast<std::size_t>(value)] = text;
    }
    return quoteAll(texts);
}();

// JSON has no form for NaN or infinity; checked before anything is written, so a failed encoding
// leaves no partial output behind.
void requireFiniteTimings(const std::optional<ScanTimings>& timings) {
    if (timings &&
        (!std::isfinite(timings->walkDurationMs) || !std::isfinite(timings->serializeDurationMs))) {
        throw Error("The scan timings cannot be saved because one of them is not a finite number.");
    }
}

// Runs of sibling subtrees encoded apart from the rest of the tree (see SharedEncoding).
class EncodedSubtrees {
public:
    struct Piece {
        std::string text; // the subtrees' values, separated by commas
        std::size_t count = 0;
    };
    virtual ~EncodedSubtrees() = default;
    [[nodiscard]] virtual bool startsPiece(const TreeNode& node) const = 0;
    // Waits for the text of the piece that starts at `node`.
    [[nodiscard]] virtual Piece take(const TreeNode& node) = 0;
};

template <class Buffer, class Writer> class RecordWriter {
public:
    explicit RecordWriter(ChunkedOutput<Buffer>& output, EncodedSubtrees* encoded = nullptr)
        : output_(output)
        , writer_(output.buffer())
        , encoded_(encoded) {
        if constexpr (requires { writer_.SetIndent(' ', snapshotIndent); }) {
            writer_.SetIndent(' ', snapshotIndent);
        }
    }

    void record(const ScannerRecord& record) {
        using keys::Record;
        writer_.StartObject();
        if (record.progress) {
            key(Record::progress);
            progress(*record.progress);
        }
        if (record.result) {
            key(Record::result);
            result(*record.result);
        }
        key(Record::type);
        enumeration(record.type);
        writer_.EndObject();
    }

    void result(const ScanResult& result) {
        using keys::Result;
        writer_.StartObject();
        key(Result::cancelled);
        writer_.Bool(result.cancelled);
        key(Result::durationMs);
        writer_.Uint64(result.durationMs);
        key(Result::errors);
        writer_.Uint64(result.errors);
        key(Result::largestFiles);
        writer_.StartArray();
        for (const FileEntry& entry : result.largestFiles) {
            fileEntry(entry);
            output_.flushIfFull();
        }
        writer_.EndArray();
        key(Result::root);
        tree(result.root);
        key(Result::scanId);
        text(result.scanId);
        key(Result::scannedAt);
        writer_.Uint64(result.scannedAt);
        if (result.skippedCloudPaths) {
            key(Result::skippedCloudPaths);
            writer_.StartArray();
            for (const std::string& path : *result.skippedCloudPaths) {
                text(path);
            }
            writer_.EndArray();
        }
        key(Result::targetPath);
        text(result.targetPath);
        if (result.timings) {
            key(Result::timings);
            timings(*result.timings);
        }
        key(Result::totalAllocated);
        writer_.Uint64(result.totalAllocated);
        key(Result::totalDirs);
        writer_.Uint64(result.totalDirs);
        key(Result::totalFiles);
        writer_.Uint64(result.totalFiles);
        key(Result::totalSize);
        writer_.Uint64(result.totalSize);
        writer_.EndObject();
    }

    // A run of sibling subtrees, each a value of its own, separated by commas.
    void siblings(std::span<const TreeNode> nodes) {
        for (const TreeNode& node : nodes) {
            if (&node != nodes.data()) {
                output_.buffer().Put(',');
            }
            writer_.Reset(output_.buffer());
            tree(node);
            output_.flushIfFull();
        }
    }

    void tree(const TreeNode& root) {
        struct Frame {
            const TreeNode* node;
            std::size_t nextChild;
        };
        std::vector<Frame> open;
        if (openNode(root)) {
            open.push_back({&root, 0});
        }
        while (!open.empty()) {
            Frame& frame = open.back();
            const std::span<const TreeNode> children = frame.node->childSpan();
            if (frame.nextChild < children.size()) {
                const TreeNode& child = children[frame.nextChild++];
                if (encoded_ != nullptr && encoded_->startsPiece(child)) {
                    // An empty raw value writes the separator; the text follows it unchanged.
                    writer_.RawValue("", 0, rj::kObjectType);
                    const EncodedSubtrees::Piece piece = encoded_->take(child);
                    output_.passOn(piece.text);
                    frame.nextChild += piece.count - 1;
                } else if (openNode(child)) {
                    open.push_back({&child, 0});
                }
                output_.flushIfFull();
                continue;
            }
            writer_.EndArray();
            closeNode(*frame.node);
            open.pop_back();
        }
    }

private:
    template <class Key> void key(Key which) { raw(quotedKeys<Key>[static_cast<std::size_t>(which)]); }

    template <RawValueEnum E> void enumeration(E value) {
        raw(quotedRawValues<E>[static_cast<std::size_t>(value)]);
    }

    void raw(const std::string& quoted) { writer_.RawValue(quoted.data(), quoted.size(), rj::kStringType); }

    void string(std::string_view value) {
        if (value.size() > std::numeric_limits<rj::SizeType>::max()) {
            throw Error("A name or path longer than 4 GiB cannot be saved.");
        }
        writer_.String(value.data(), static_cast<rj::SizeType>(value.size()));
    }

    // Names are bytes on Linux; ill-formed UTF-8 is written with replacement characters so the output
    // is always valid JSON (the scanner helper maps raw names reversibly before they get here).
    void text(std::string_view value) {
        if (text::isValidUtf8(value)) {
            string(value);
        } else {
            string(text::replacingIllFormedUtf8(value));
        }
    }

    void progress(const ScanProgress& progress) {
        using keys::Progress;
        writer_.StartObject();
        key(Progress::bytes);
        writer_.Uint64(progress.bytes);
        key(Progress::currentPath);
        text(progress.currentPath);
        key(Progress::dirs);
        writer_.Uint64(progress.dirs);
        key(Progress::done);
        writer_.Bool(progress.done);
        key(Progress::files);
        writer_.Uint64(progress.files);
        key(Progress::paused);
        writer_.Bool(progress.paused);
        key(Progress::scanId);
        text(progress.scanId);
        if (progress.waiting) {
            key(Progress::waiting);
            writer_.Bool(*progress.waiting);
        }
        writer_.EndObject();
    }

    void timings(const ScanTimings& timings) {
        using keys::Timings;
        writer_.StartObject();
        key(Timings::serializeDurationMs);
        writer_.Double(timings.serializeDurationMs);
        key(Timings::walkDurationMs);
        writer_.Double(timings.walkDurationMs);
        writer_.EndObject();
    }

    void fileEntry(const FileEntry& entry) {
        using keys::Entry;
        writer_.StartObject();
        key(Entry::allocated);
        writer_.Uint64(entry.allocated);
        key(Entry::atimeMs);
        writer_.Uint64(entry.atimeMs);
        key(Entry::birthtimeMs);
        writer_.Uint64(entry.birthtimeMs);
        key(Entry::category);
        enumeration(entry.category);
        key(Entry::mode);
        writer_.Uint(entry.mode);
        key(Entry::mtimeMs);
        writer_.Uint64(entry.mtimeMs);
        key(Entry::name);
        text(entry.name);
        key(Entry::path);
        text(entry.path);
        key(Entry::size);
        writer_.Uint64(entry.size);
        key(Entry::uid);
        writer_.Uint(entry.uid);
        writer_.EndObject();
    }

    // The keys of a node before "children"; opens the list when there is one and tells whether it did.
    bool openNode(const TreeNode& node) {
        using keys::Node;
        writer_.StartObject();
        key(Node::allocated);
        writer_.Uint64(node.allocated);
        key(Node::atimeMs);
        writer_.Uint64(node.atimeMs);
        key(Node::birthtimeMs);
        writer_.Uint64(node.birthtimeMs);
        key(Node::category);
        enumeration(node.category);
        if (node.childCount) {
            key(Node::childCount);
            writer_.Int64(*node.childCount);
        }
        if (node.children) {
            key(Node::children);
            writer_.StartArray();
            return true;
        }
        closeNode(node);
        return false;
    }

    // The keys of a node after "children".
    void closeNode(const TreeNode& node) {
        using keys::Node;
        if (node.isAggregate) {
            key(Node::isAggregate);
            writer_.Bool(*node.isAggregate);
        }
        key(Node::isComplete);
        writer_.Bool(node.isComplete);
        key(Node::isResumable);
        writer_.Bool(node.isResumable);
        if (node.itemCount) {
            key(Node::itemCount);
            writer_.Uint64(*node.itemCount);
        }
        key(Node::mode);
        writer_.Uint(node.mode);
        key(Node::mtimeMs);
        writer_.Uint64(node.mtimeMs);
        key(Node::name);
        text(node.name);
        key(Node::path);
        text(node.path);
        key(Node::size);
        writer_.Uint64(node.size);
        key(Node::type);
        enumeration(node.kind);
        key(Node::uid);
        writer_.Uint(node.uid);
        writer_.EndObject();
    }

    ChunkedOutput<Buffer>& output_;
    Writer writer_;
    EncodedSubtrees* encoded_; // non-owning, may be null
};

using CompactWriter = RecordWriter<rj::StringBuffer, rj::Writer<rj::StringBuffer>>;
using SnapshotWriter = RecordWriter<SnapshotBuffer, rj::PrettyWriter<SnapshotBuffer>>;

// A large tree is encoded on several threads: runs of sibling subtrees of at most a fraction of the
// tree each are encoded on their own, in the order the text holds them, while the record is written
// around them and takes each run's text as it reaches it. The text is that of one thread.
// Finding the runs takes the size of every subtree. Reading the nodes is most of that (they were just
// built on other threads, so nearly every one is a cache miss): the shallow levels are read here, the
// subtrees below them are counted by the encoders before they start encoding.
class SharedEncoding final : public EncodedSubtrees {
public:
    static constexpr std::size_t smallestShared = 8192; // nodes; below this one thread is quicker

    // The team's threads are the encoders; the caller's, which writes the record, is one more.
    SharedEncoding(const TreeNode& root, WorkerTeam& team)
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
    SharedEncoding(const SharedEncoding&) = delete;
    SharedEncoding& operator=(const SharedEncoding&) = delete;
    // When the record failed before taking every run, the encoders stop after their current one.
    ~SharedEncoding() override {
        next_.store(runs_.size());
        taken_.store(runs_.size());
        taken_.notify_all();
    }

    [[nodiscard]] bool startsPiece(const TreeNode& node) const override { return indexOf_.contains(&node); }

    [[nodiscard]] Piece take(const TreeNode& node) override {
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
    static Level firstWideLevel(const TreeNode& root, std::size_t threads) {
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

    // Appends the subtree depth first, parent before children, with the sizes; the nodes at
    // `countedDepth` are not walked but taken, already counted, from `counted()` in turn.
    template <class TakeCounted>
    static void appendInOrder(const TreeNode& root, std::size_t countedDepth, std::vector<Counted>& nodes,
                              TakeCounted&& counted) {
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

    // Under every node of more than `largest` nodes, its children of at most `largest` nodes, grouped
    // into runs of consecutive siblings of at most `largest` nodes together; in the order of the text.
    static std::vector<std::span<const TreeNode>> split(const std::vector<Counted>& nodes,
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

    // Every node depth first, parent before children, with its subtree's size: the levels above `top`
    // read here, the subtrees below counted on every thread.
    std::vector<Counted> countedInOrder(const TreeNode& root, const Level& top) {
        countSome();
        for (std::size_t counted = counted_.load(); counted < subtreeRoots_.size();
             counted = counted_.load()) {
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

    // One thread fewer than the processors: the writer's thread is the last. With one more, the
    // writer, which every run's text waits for, was often taken off the processor for an encoder.
    void startEncoders() {
        encoders_.emplace(team_.start(team_.size(), [this] {
            countSome();
            ready_.wait(false);
            encodeSome();
        }));
    }

    void letEncodersGo() {
        ready_.store(true);
        ready_.notify_all();
    }

    void countSome() {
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
    void encodeSome() {
        for (std::size_t index = next_.fetch_add(1); index < runs_.size(); index = next_.fetch_add(1)) {
            // Texts not yet taken are held in memory, so the encoders stay only a little ahead; a little
            // in bytes as well as in runs, since a run the writer waits for (its thread taken off the
            // processor by another program, say) would otherwise stop every other encoder too.
            for (std::size_t taken = taken_.load();
                 index >= taken + aheadAtMost_ && held_.load() >= heldAtMost; taken = taken_.load()) {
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

} // namespace

void writeScannerRecord(const ScannerRecord& record, const ByteSink& sink, WorkerTeam& team) {
    if (record.result) {
        requireFiniteTimings(record.result->timings);
    }
    ChunkedOutput<rj::StringBuffer> output{sink};
    std::optional<SharedEncoding> shared;
    if (record.result && team.size() != 0) {
        shared.emplace(record.result->root, team);
    }
    CompactWriter{output, shared ? &*shared : nullptr}.record(record);
    output.flush();
}

void writeScannerRecord(const ScannerRecord& record, const ByteSink& sink, std::size_t threads) {
    WorkerTeam team{record.result && threads > 1 ? threads - 1 : 0};
    writeScannerRecord(record, sink, team);
}

void appendScannerRecord(const ScannerRecord& record, std::string& out, std::size_t threads) {
    const std::size_t originalSize = out.size();
    try {
        writeScannerRecord(
            record, [&out](std::string_view chunk) { out.append(chunk); }, threads);
    } catch (...) {
        out.resize(originalSize);
        throw;
    }
}

std::string encodeScannerRecord(const ScannerRecord& record) {
    std::string out;
    appendScannerRecord(record, out);
    return out;
}

void writeSnapshot(const ScanResult& result, const ByteSink& sink) {
    requireFiniteTimings(result.timings);
    ChunkedOutput<SnapshotBuffer> output{sink};
    SnapshotWriter{output}.result(result);
    output.flush();
}

std::string encodeSnapshot(const ScanResult& result) {
    std::string out;
    writeSnapshot(result, [&out](std::string_view chunk) { out.append(chunk); });
    return out;
}

} // namespace sorvane::json
