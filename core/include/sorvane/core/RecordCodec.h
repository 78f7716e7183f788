#pragma once
// The one JSON form of scanner records and saved scans. Decoding is strict (required keys, types,
// integer ranges, exact text values; extra keys ignored, key order free; integers only as integer
// literals) and fails whole with a sorvane::Error that names the key or value at fault. Encoding
// streams straight from the values, keys in code-point order, and fails (sorvane::Error, before any
// output) only for a timing that is not finite. Both are iterative over the tree and thread-safe.

#include <sorvane/core/ScanResult.h>
#include <sorvane/core/ScannerRecord.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace sorvane {
class WorkerTeam;
}

namespace sorvane::json {

// Bytes that must be readable past the end of the text for the zero-copy decoders.
inline constexpr std::size_t decodePadding = 64;

[[nodiscard]] ScannerRecord decodeScannerRecord(std::string_view json);
[[nodiscard]] ScanResult decodeScanResult(std::string_view json);

// Zero-copy forms: `json` must be followed in memory by at least `decodePadding` readable bytes.
[[nodiscard]] ScannerRecord decodeScannerRecordPadded(std::string_view json);
[[nodiscard]] ScanResult decodeScanResultPadded(std::string_view json);

// A compact record on one line (no line feed appended), appended to `out`. A large result tree is
// encoded on up to `threads` threads; the text does not depend on how many.
void appendScannerRecord(const ScannerRecord& record, std::string& out, std::size_t threads = 1);
[[nodiscard]] std::string encodeScannerRecord(const ScannerRecord& record);

// Receives the encoder's output in chunks (about 64 KiB each, or a whole run of subtrees).
using ByteSink = std::function<void(std::string_view chunk)>;

// The same record streamed to `sink`, so it never has to be held whole; a failure after the
// timings check may leave part of it written.
void writeScannerRecord(const ScannerRecord& record, const ByteSink& sink, std::size_t threads = 1);
// The same on the threads of `team` and the caller's.
void writeScannerRecord(const ScannerRecord& record, const ByteSink& sink, WorkerTeam& team);

// A saved-scan file: pretty printed, keys sorted, streamed to `sink` in chunks.
void writeSnapshot(const ScanResult& result, const ByteSink& sink);
[[nodiscard]] std::string encodeSnapshot(const ScanResult& result);

} // namespace sorvane::json
