#pragma once
// The keys of each object of the record format, shared by the decoder and the encoder. Each table is
// in code-point order: the encoder writes keys in table order (so snapshots come out with sorted keys)
// and the decoder tries the key after the last one it matched first, so our own output decodes with
// one comparison per key.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace sorvane::json::keys {

enum class Record : std::uint8_t { progress, result, type };
inline constexpr std::array<std::string_view, 3> recordKeys{"progress", "result", "type"};

enum class Progress : std::uint8_t { bytes, currentPath, dirs, done, files, paused, scanId, waiting };
inline constexpr std::array<std::string_view, 8> progressKeys{"bytes", "currentPath", "dirs",   "done",
                                                              "files", "paused",      "scanId", "waiting"};

enum class Result : std::uint8_t {
    cancelled,
    durationMs,
    errors,
    largestFiles,
    root,
    scanId,
    scannedAt,
    skippedCloudPaths,
    targetPath,
    timings,
    totalAllocated,
    totalDirs,
    totalFiles,
    totalSize,
};
inline constexpr std::array<std::string_view, 14> resultKeys{
    "cancelled",         "durationMs", "errors",  "largestFiles",   "root",      "scanId",     "scannedAt",
    "skippedCloudPaths", "targetPath", "timings", "totalAllocated", "totalDirs", "totalFiles", "totalSize"};

enum class Node : std::uint8_t {
    allocated,
    atimeMs,
    birthtimeMs,
    category,
    childCount,
    children,
    isAggregate,
    isComplete,
    isResumable,
    itemCount,
    mode,
    mtimeMs,
    name,
    path,
    size,
    type,
    uid,
};
inline constexpr std::array<std::string_view, 17> nodeKeys{
    "allocated",   "atimeMs",    "birthtimeMs", "category",  "childCount", "children",
    "isAggregate", "isComplete", "isResumable", "itemCount", "mode",       "mtimeMs",
    "name",        "path",       "size",        "type",      "uid"};

enum class Entry : std::uint8_t {
    allocated,
    atimeMs,
    birthtimeMs,
    category,
    mode,
    mtimeMs,
    name,
    path,
    size,
    uid
};
inline constexpr std::array<std::string_view, 10> entryKeys{
    "allocated", "atimeMs", "birthtimeMs", "category", "mode", "mtimeMs", "name", "path", "size", "uid"};

enum class Timings : std::uint8_t { serializeDurationMs, walkDurationMs };
inline constexpr std::array<std::string_view, 2> timingsKeys{"serializeDurationMs", "walkDurationMs"};

static_assert(std::ranges::is_sorted(recordKeys) && std::ranges::is_sorted(progressKeys) &&
              std::ranges::is_sorted(resultKeys) && std::ranges::is_sorted(nodeKeys) &&
              std::ranges::is_sorted(entryKeys) && std::ranges::is_sorted(timingsKeys));

// The table of a key enumeration.
template <class Key> constexpr const auto& tableOf() {
    if constexpr (std::is_same_v<Key, Record>) {
        return recordKeys;
    } else if constexpr (std::is_same_v<Key, Progress>) {
        return progressKeys;
    } else if constexpr (std::is_same_v<Key, Result>) {
        return resultKeys;
    } else if constexpr (std::is_same_v<Key, Node>) {
        return nodeKeys;
    } else if constexpr (std::is_same_v<Key, Entry>) {
        return entryKeys;
    } else {
        static_assert(std::is_same_v<Key, Timings>);
        return timingsKeys;
    }
}

template <class Key> [[nodiscard]] constexpr std::string_view name(Key key) {
    return tableOf<Key>()[static_cast<std::size_t>(key)];
}

} // namespace sorvane::json::keys
