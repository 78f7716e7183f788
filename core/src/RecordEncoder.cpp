// The record encoder's entry points: scanner records (a large result on several threads) and saved
// scans, streamed to the caller's sink.
#include "RecordWriter.h"
#include "SharedEncoding.h"

#include <sorvane/core/RecordCodec.h>
#include <sorvane/core/WorkerTeam.h>

#include <optional>
#include <string>
#include <string_view>

namespace sorvane::json {

using detail::ChunkedOutput;
using detail::CompactWriter;
using detail::requireFiniteTimings;
using detail::SharedEncoding;
using detail::SnapshotBuffer;
using detail::SnapshotWriter;
namespace rj = sorvane_rapidjson;

// Runs on the caller's team. With a team of size 0, or a record without a result, the writer gets
// a null pointer and encodes the whole tree itself.
void writeScannerRecord(const ScannerRecord& record, const ByteSink& sink, WorkerTeam& team) {
    if (record.result) {
        requireFiniteTimings(record.result->timings);
    }
    ChunkedOutput<rj::StringBuffer> output{sink};
    // Declared outside the branch because the writer keeps only a plain pointer to it, which must
    // stay valid until the record is written.
    std::optional<SharedEncoding> shared;
    if (record.result && team.size() != 0) {
        shared.emplace(record.result->root, team);
    }
    CompactWriter{output, shared ? &*shared : nullptr}.record(record);
    // Hands on what is left below the chunk size; without it a record of 10 KiB would never reach
    // the sink.
    output.flush();
}

void writeScannerRecord(const ScannerRecord& record, const ByteSink& sink, std::size_t threads) {
    // The calling thread counts as one of `threads`: 4 gives a team of 3, while 0 and 1 both give
    // 0.
    WorkerTeam team{record.result && threads > 1 ? threads - 1 : 0};
    writeScannerRecord(record, sink, team);
}

void appendScannerRecord(const ScannerRecord& record, std::string& out, std::size_t threads) {
    const std::size_t originalSize = out.size();
    try {
        writeScannerRecord(
            record, [&out](std::string_view chunk) { out.append(chunk); }, threads);
    } catch (...) {
        // Chunks may already be appended when a later name or the sink throws, so the text is cut
        // back to its old length.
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
    // Needs no rollback: an exception discards the local string.
    writeSnapshot(result, [&out](std::string_view chunk) { out.append(chunk); });
    return out;
}

} // namespace sorvane::json
