#pragma once
// Replaces files so that a crash at any instant leaves either the old or the new content, never a mix
// or a truncated file: the content goes to a temporary file in the same folder, which is flushed to
// disk and then renamed over the target. The files written here list the user's file names, so they
// are readable and writable by their owner only (0600).

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>

namespace sorvane::atomicfile {

// Receives the new content in chunks of any size.
using ChunkSink = std::function<void(std::string_view chunk)>;
// Writes the whole new content to the sink it is given.
using Producer = std::function<void(const ChunkSink& sink)>;

// Streams what `produce` writes into a temporary file beside `path`, fsyncs it, renames it over `path`
// and fsyncs the folder. On any failure, an exception from `produce` included, the temporary file is
// removed, `path` is left as it was and the exception propagates; system failures throw sorvane::Error.
// The folder must exist.
void writeAtomically(const std::filesystem::path& path, const Producer& produce);

void writeAtomically(const std::filesystem::path& path, std::string_view content);

// Removes the temporary files that writes killed before their rename left in `folder`, once they are
// older than `minimumAge` (a write in progress keeps touching its file, so it is never taken for one).
// Failures are ignored: the next sweep tries again.
void removeStaleTemporaryFiles(const std::filesystem::path& folder, std::chrono::seconds minimumAge);

} // namespace sorvane::atomicfile
