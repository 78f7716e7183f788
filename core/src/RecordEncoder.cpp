// Encoding of scanner records and saved scans with RapidJSON's streaming writers, straight from the
// values and iterative over the tree. Keys go out in code-point order, optional fields only when present.
#include "RapidJson.h"
#include "RecordKeys.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sorvane/core/Error.h>
#include <sorvane/core/RecordCodec.h>
#include <sorvane/core/Text.h>
#include <vector>

namespace sorvane::json {
namespace {

namespace rj = sorvane_rapidjson;

constexpr std::size_t chunkSize = 64 * 1024;
constexpr unsigned snapshotIndent = 2;
// Indentation stops growing below this many levels, so a tree thousands of levels deep gives a file
// linear in the number of nodes rather than quadratic in the depth.
constexpr std::size_t maxIndentLevels = 64;

// Collects the writer's output and hands it to the sink in chunks of about `chunkSize` bytes.
class ChunkedOutput {
public:
    explicit ChunkedOutput(const ByteSink& sink)
        : sink_(sink) {}

    [[nodiscard]] rj::StringBuffer& buffer() noexcept { return buffer_; }

    void flushIfFull() {
        if (buffer_.GetSize() >= chunkSize) {
            flush();
        }
    }

    void flush() {
        if (buffer_.GetSize() > 0) {
            sink_(std::string_view{buffer_.GetString(), buffer_.GetSize()});
            buffer_.Clear();
        }
    }

private:
    const ByteSink& sink_; // non-owning: the caller's sink outlives the encoding
    rj::StringBuffer buffer_;
};

// The snapshot writer's stream: a StringBuffer whose indentation runs are capped. RapidJSON's
// PrettyWriter writes indentation, and only indentation, through PutN, found here by argument lookup.
struct IndentCappedBuffer {
    using Ch = char;
    rj::StringBuffer& buffer; // non-owning: the ChunkedOutput's buffer

    void Put(char c) { buffer.Put(c); }
    void Flush() {}
};

inline void PutReserve(IndentCappedBuffer& stream, std::size_t count) {
    rj::PutReserve(stream.buffer, count);
}
inline void PutUnsafe(IndentCappedBuffer& stream, char c) {
    rj::PutUnsafe(stream.buffer, c);
}
inline void PutN(IndentCappedBuffer& stream, char c, std::size_t count) {
    rj::PutN(stream.buffer, c, std::min(count, maxIndentLevels * snapshotIndent));
}

// JSON has no form for NaN or infinity; checked before anything is written, so a failed encoding
// leaves no partial output behind.
void requireFiniteTimings(const std::optional<ScanTimings>& timings) {
    if (timings &&
        (!std::isfinite(timings->walkDurationMs) || !std::isfinite(timings->serializeDurationMs))) {
        throw Error("The scan timings cannot be saved because one of them is not a finite number.");
    }
}

template <class Stream, class Writer> class RecordWriter {
public:
    explicit RecordWriter(ChunkedOutput& output)
        : output_(output)
        , stream_{output.buffer()}
        , writer_(stream_) {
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
        string(rawValue(record.type));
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

private:
    template <class Key> void key(Key which) {
        const std::string_view name = keys::name(which);
        writer_.Key(name.data(), static_cast<rj::SizeType>(name.size()));
    }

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
        string(rawValue(entry.category));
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
        string(rawValue(node.category));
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
        string(rawValue(node.kind));
        key(Node::uid);
        writer_.Uint(node.uid);
        writer_.EndObject();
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
                if (openNode(child)) {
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

    ChunkedOutput& output_;
    Stream stream_;
    Writer writer_;
};

// The record writer's stream: the ChunkedOutput's buffer as it is.
struct CompactStream {
    using Ch = char;
    rj::StringBuffer& buffer; // non-owning: the ChunkedOutput's buffer

    void Put(char c) { buffer.Put(c); }
    void Flush() {}
};

inline void PutReserve(CompactStream& stream, std::size_t count) {
    rj::PutReserve(stream.buffer, count);
}
inline void PutUnsafe(CompactStream& stream, char c) {
    rj::PutUnsafe(stream.buffer, c);
}

using CompactWriter = rj::Writer<CompactStream>;
using PrettyWriter = rj::PrettyWriter<IndentCappedBuffer>;

} // namespace

void appendScannerRecord(const ScannerRecord& record, std::string& out) {
    if (record.result) {
        requireFiniteTimings(record.result->timings);
    }
    const std::size_t originalSize = out.size();
    try {
        const ByteSink sink = [&out](std::string_view chunk) { out.append(chunk); };
        ChunkedOutput output{sink};
        RecordWriter<CompactStream, CompactWriter>{output}.record(record);
        output.flush();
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
    ChunkedOutput output{sink};
    RecordWriter<IndentCappedBuffer, PrettyWriter>{output}.result(result);
    output.flush();
}

std::string encodeSnapshot(const ScanResult& result) {
    std::string out;
    writeSnapshot(result, [&out](std::string_view chunk) { out.append(chunk); });
    return out;
}

} // namespace sorvane::json
