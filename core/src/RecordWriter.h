#pragma once
// The streaming writer of scanner records and saved scans, over RapidJSON's compact and pretty
// writers, straight from the values and iterative over the tree. Keys go out in code-point order,
// optional fields only when present. Private to the record encoder (RecordEncoder.cpp and
// SharedEncoding.cpp).

#include "RecordKeys.h"
#include <sorvane/core/detail/RapidJson.h>

#include <sorvane/core/Error.h>
#include <sorvane/core/RecordCodec.h>
#include <sorvane/core/Text.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorvane::json::detail {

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
inline void PutN(SnapshotBuffer& buffer, char c, std::size_t count) {
    buffer.PutIndent(c, count);
}
inline void PutReserve(SnapshotBuffer& buffer, std::size_t count) {
    buffer.Reserve(count);
}
inline void PutUnsafe(SnapshotBuffer& buffer, char c) {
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

template <class Key> inline const auto quotedKeys = quoteAll(keys::tableOf<Key>());

// Indexed by the enumeration's value.
template <RawValueEnum E>
inline const auto quotedRawValues = [] {
    constexpr auto& table = RawValues<E>::table;
    std::array<std::string_view, table.size()> texts;
    for (const auto& [value, text] : table) {
        texts[static_cast<std::size_t>(value)] = text;
    }
    return quoteAll(texts);
}();

// JSON has no form for NaN or infinity; checked before anything is written, so a failed encoding
// leaves no partial output behind.
inline void requireFiniteTimings(const std::optional<ScanTimings>& timings) {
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

} // namespace sorvane::json::detail
