#pragma once
// The running counters of one scan, as the scanner helper reports them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace sorvane {

struct ScanProgress {
    std::string scanId;
    std::uint64_t files = 0;
    std::uint64_t dirs = 0;
    std::uint64_t bytes = 0;
    std::string currentPath;
    std::optional<bool> waiting; // only ever set by decoding a helper record
    bool paused = false;
    bool done = false;

    ScanProgress() = default;
    ScanProgress(std::string scanId, std::uint64_t files, std::uint64_t dirs, std::uint64_t bytes,
                 std::string currentPath, bool paused, bool done)
        : scanId(std::move(scanId))
        , files(files)
        , dirs(dirs)
        , bytes(bytes)
        , currentPath(std::move(currentPath))
        , paused(paused)
        , done(done) {}

    friend bool operator==(const ScanProgress& a, const ScanProgress& b);
};

} // namespace sorvane

template <> struct std::hash<sorvane::ScanProgress> {
    std::size_t operator()(const sorvane::ScanProgress& progress) const;
};
