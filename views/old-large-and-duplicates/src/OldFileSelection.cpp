#include <sorvane/views/old-large-and-duplicates/OldFileSelection.h>

#include <sorvane/core/Paths.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sorvane::OldFileSelection {
namespace {

// Names whose folder (or file) is one application or one photo library as a whole. In a path the
// outermost such piece ends the group; a group key holding one is kept.
constexpr std::array<std::string_view, 4> bundleSuffixes{".app", ".photoslibrary", ".lrdata", ".lrcat"};

// The Linux counterparts, tested the same way on each piece of a path:
// - an AppImage is a whole application in one file (its name usually ends in ".AppImage");
// - digiKam keeps its library databases beside the photos of a collection.
struct PieceTest {
    enum class Match { suffix, wholeName };
    std::string_view text;
    Match match;
};
constexpr std::array<PieceTest, 4> linuxBundlePieces{{
    {".AppImage", PieceTest::Match::suffix},
    {".appimage", PieceTest::Match::suffix},
    {"digikam4.db", PieceTest::Match::wholeName},
    {"thumbnails-digikam.db", PieceTest::Match::wholeName},
}};

// A folder below the scanned folder, one name per entry (unused entries empty); "*" is any one name.
using Place = std::array<std::string_view, 3>;
constexpr std::string_view anyName = "*";

// Linux folders that belong to one application or one photo manager's library: they group as one
// and are kept, like an application bundle or a photo library.
constexpr std::array<Place, 6> keptPlaces{{
    {".var", "app", anyName},        // Flatpak: an application's own folder, ~/.var/app/ID
    {"snap", anyName},               // Snap: ~/snap/NAME
    {".local", "share", "shotwell"}, // Shotwell: library database and thumbnails
    {".cache", "shotwell"},          // Shotwell: thumbnails of newer versions
    {".config", "darktable"},        // darktable: library and data databases
    {".cache", "darktable"},         // darktable: thumbnail cache (mipmaps)
}};

// Library folders: a file below one groups by the first name under it (an application's folder, or
// the file itself when it lies directly there). "Library/*" is the macOS rule: two levels below
// "Library", and a file directly in Library groups with the whole Library folder.
constexpr std::array<Place, 5> libraryFolders{{
    {"Library", anyName},
    {".local", "share"}, // $XDG_DATA_HOME
    {".local", "state"}, // $XDG_STATE_HOME
    {".config"},         // $XDG_CONFIG_HOME
    {".cache"},          // $XDG_CACHE_HOME
}};

using Pieces = std::vector<std::string_view>;

// The non-empty components of `path`, into `out` (reused between calls to spare allocations).
void split(std::string_view path, Pieces& out) {
    out.clear();
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view piece = path.substr(0, slash);
        if (!piece.empty()) {
            out.push_back(piece);
        }
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
}

std::size_t placeLength(const Place& place) {
    return static_cast<std::size_t>(std::find(place.begin(), place.end(), std::string_view{}) -
                                    place.begin());
}

bool startsWith(std::span<const std::string_view> pieces, const Place& place) {
    const std::size_t length = placeLength(place);
    if (pieces.size() < length) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (place[i] != anyName && place[i] != pieces[i]) {
            return false;
        }
    }
    return true;
}

bool isLinuxBundlePiece(std::string_view piece) {
    return std::any_of(linuxBundlePieces.begin(), linuxBundlePieces.end(), [&](const PieceTest& test) {
        return test.match == PieceTest::Match::suffix ? piece.ends_with(test.text) : piece == test.text;
    });
}

bool isBundlePiece(std::string_view piece) {
    return std::any_of(bundleSuffixes.begin(), bundleSuffixes.end(),
                       [&](std::string_view suffix) { return piece.ends_with(suffix); }) ||
           isLinuxBundlePiece(piece);
}

// `prefix` followed by "/" and each piece; "/" when both are empty.
std::string joined(std::string prefix, std::span<const std::string_view> pieces) {
    for (const std::string_view piece : pieces) {
        prefix += '/';
        prefix += piece;
    }
    return prefix.empty() ? std::string{"/"} : prefix;
}

std::string parentFolder(std::string_view path) {
    return std::string{paths::deletingLastComponent(path)};
}

// The pieces of `path` below `root`, when `path` begins with the root and "/".
std::optional<std::string_view> belowRoot(std::string_view path, std::string_view root) {
    if (path.size() <= root.size() || !path.starts_with(root) || path[root.size()] != '/') {
        return std::nullopt;
    }
    return path.substr(root.size() + 1);
}

std::string projectKey(std::string_view path, std::string_view root, Pieces& pieces) {
    split(path, pieces);
    const auto bundle = std::find_if(pieces.begin(), pieces.end(), isBundlePiece);
    if (bundle != pieces.end()) {
        return joined({}, {pieces.begin(), bundle + 1});
    }
    const auto rest = belowRoot(path, root);
    if (!rest) {
        return parentFolder(path);
    }
    split(*rest, pieces);
    if (pieces.empty()) {
        return parentFolder(path);
    }
    for (const Place& place : keptPlaces) {
        if (startsWith(pieces, place)) {
            return joined(std::string{root}, std::span{pieces}.first(placeLength(place)));
        }
    }
    for (const Place& folder : libraryFolders) {
        if (pieces.size() > placeLength(folder) && startsWith(pieces, folder)) {
            return joined(std::string{root}, std::span{pieces}.first(placeLength(folder) + 1));
        }
    }
    if (pieces.size() == 1) {
        return parentFolder(path);
    }
    return joined(std::string{root}, std::span{pieces}.first(1));
}

bool isKept(std::string_view key, std::string_view root, Pieces& pieces) {
    const auto contains = [&](std::string_view part) { return key.find(part) != std::string_view::npos; };
    if (contains(".app/") || key.ends_with(".app") || contains(".photoslibrary") || contains(".lrdata") ||
        contains(".lrcat")) {
        return true;
    }
    split(key, pieces);
    if (std::any_of(pieces.begin(), pieces.end(), isLinuxBundlePiece)) {
        return true;
    }
    const auto rest = belowRoot(key, root);
    if (!rest) {
        return false;
    }
    split(*rest, pieces);
    return std::any_of(keptPlaces.begin(), keptPlaces.end(),
                       [&](const Place& place) { return startsWith(pieces, place); });
}

std::string titleOf(std::string_view key) {
    return key == "/" ? std::string{"/"} : std::string{paths::lastComponent(key)};
}

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max()
                                                             : a + b;
}

} // namespace

std::vector<FileEntry> files(const std::optional<ScanResult>& result, int minimumAgeDays, Date now) {
    if (!result) {
        return {};
    }
    // Kept in double precision and never rounded to whole milliseconds, so a file modified exactly at
    // the cutoff is old and one a millisecond later is not.
    const double nowSeconds = std::chrono::duration<double>(now.time_since_epoch()).count();
    const double cutoffMs = (nowSeconds + static_cast<double>(minimumAgeDays) * -86'400.0) * 1000.0;
    const double newestMs = std::min(cutoffMs, nowSeconds * 1000.0); // a time in the future is never old
    std::vector<FileEntry> old;
    for (const FileEntry& entry : result->largestFiles) {
        if (entry.mtimeMs != 0 && static_cast<double>(entry.mtimeMs) <= newestMs) {
            old.push_back(entry);
        }
    }
    std::stable_sort(old.begin(), old.end(),
                     [](const FileEntry& a, const FileEntry& b) { return a.size > b.size; });
    return old;
}

std::vector<OldFileGroup> groups(const std::optional<ScanResult>& result, int minimumAgeDays,
                                 OldFileGrouping grouping, Date now) {
    std::vector<FileEntry> old = files(result, minimumAgeDays, now);
    if (old.empty()) {
        return {};
    }
    const std::string_view root = result->targetPath;
    Pieces pieces;
    std::vector<OldFileGroup> groups;
    std::vector<std::uint64_t> totals;
    std::unordered_map<std::string, std::size_t> groupOfKey;
    for (FileEntry& entry : old) {
        std::string key =
            grouping == OldFileGrouping::byProject ? projectKey(entry.path, root, pieces) : entry.path;
        auto [found, added] = groupOfKey.try_emplace(std::move(key), groups.size());
        if (added) {
            const std::string& groupKey = found->first;
            groups.push_back(OldFileGroup{groupKey, titleOf(groupKey), {}, isKept(groupKey, root, pieces)});
            totals.push_back(0);
        }
        // `old` is sorted larger first and stably, so each group's files already are too.
        totals[found->second] = saturatingAdd(totals[found->second], entry.size);
        groups[found->second].files.push_back(std::move(entry));
    }
    std::vector<std::size_t> order(groups.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return totals[a] != totals[b] ? totals[a] > totals[b] : groups[a].path < groups[b].path;
    });
    std::vector<OldFileGroup> sorted;
    sorted.reserve(groups.size());
    for (const std::size_t i : order) {
        sorted.push_back(std::move(groups[i]));
    }
    return sorted;
}

} // namespace sorvane::OldFileSelection
