#include <sorvane/views/old-large-and-duplicates/OldFileSelection.h>

#include <sorvane/core/Paths.h>

#include "GroupIndex.h"
#include "LargerFirst.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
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

// A folder as names from some starting folder, one name per entry (unused entries empty); "*" is any
// one name.
using Place = std::array<std::string_view, 3>;
constexpr std::string_view anyName = "*";

// Linux folders below a home folder that belong to one application, one store of applications or one
// photo manager's library: they group as one and are kept, like an application bundle or a photo
// library. They count below the user's own home folder and below every home-like folder /home/NAME,
// wherever the scan started: a scan of /home or "/" holds them too, and a scan inside the home folder
// holds parts of them. A folder that merely has such names below the scanned folder (a Snapcraft
// project's snap/NAME, a backup of a home) is not an application in use, so it is not kept.
constexpr std::array<Place, 11> keptPlaces{{
    {".var", "app", anyName},          // Flatpak: an application's own folder, ~/.var/app/ID
    {".local", "share", "flatpak"},    // Flatpak: the user's installation of applications and runtimes
    {"snap", anyName},                 // Snap: ~/snap/NAME
    {".local", "share", "Steam"},      // Steam: the client and its game library
    {".steam"},                        // Steam: the older and the Debian packages' library
    {".local", "share", "containers"}, // Podman and Buildah: images and containers
    {".local", "share", "docker"},     // rootless Docker: images and containers
    {".local", "share", "shotwell"},   // Shotwell: library database and thumbnails
    {".cache", "shotwell"},            // Shotwell: thumbnails of newer versions
    {".config", "darktable"},          // darktable: library and data databases
    {".cache", "darktable"},           // darktable: thumbnail cache (mipmaps)
}};

// The system's counterparts, wherever the scan started: they stand at fixed places from "/".
constexpr std::array<Place, 2> keptSystemPlaces{{
    {"var", "lib", "flatpak"}, // Flatpak: the system-wide installation
    {"opt", anyName},          // an application installed as a whole in /opt/NAME
}};

// Where other users' home folders stand, as a scan of /home or "/" meets them.
constexpr Place homeLikeFolder{"home", anyName};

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
    const auto end = path.end();
    for (auto piece = path.begin(); piece != end;) {
        const auto slash = std::find(piece, end, '/');
        if (slash != piece) {
            out.emplace_back(piece, slash);
        }
        piece = slash == end ? end : slash + 1;
    }
}

std::size_t placeLength(const Place& place) {
    return static_cast<std::size_t>(std::find(place.begin(), place.end(), std::string_view{}) -
                                    place.begin());
}

bool startsWith(std::span<const std::string_view> pieces, const Place& place) {
    for (std::size_t i = 0; i < place.size() && !place[i].empty(); ++i) {
        if (i == pieces.size() || (place[i] != anyName && place[i] != pieces[i])) {
            return false;
        }
    }
    return true;
}

// The pieces of the home folder that `pieces` (a whole path's) lie below: the user's own `home`, else a
// home-like folder; 0 below none.
std::size_t homeLength(std::span<const std::string_view> pieces, std::span<const std::string_view> home) {
    if (!home.empty() && pieces.size() > home.size() &&
        std::equal(home.begin(), home.end(), pieces.begin())) {
        return home.size();
    }
    return pieces.size() > placeLength(homeLikeFolder) && startsWith(pieces, homeLikeFolder)
               ? placeLength(homeLikeFolder)
               : 0;
}

// The pieces of the kept place that `pieces` (a whole path's) lie in, system or home; 0 in none.
std::size_t keptPlaceLength(std::span<const std::string_view> pieces,
                            std::span<const std::string_view> home) {
    for (const Place& place : keptSystemPlaces) {
        if (startsWith(pieces, place)) {
            return placeLength(place);
        }
    }
    const std::size_t base = homeLength(pieces, home);
    if (base == 0) {
        return 0;
    }
    const auto rest = pieces.subspan(base);
    for (const Place& place : keptPlaces) {
        if (startsWith(rest, place)) {
            return base + placeLength(place);
        }
    }
    return 0;
}

// Whether the first name of `path` is the first name of a kept place's starting folder: only then is
// the path worth splitting to test them, which spares it for most keys outside the home folders.
bool beginsLikeKeptPlace(std::string_view path, std::span<const std::string_view> home) {
    const std::size_t start = path.find_first_not_of('/');
    if (start == std::string_view::npos) {
        return false;
    }
    const std::string_view first = path.substr(start, path.find('/', start) - start);
    return first == homeLikeFolder[0] || (!home.empty() && first == home.front()) ||
           std::any_of(keptSystemPlaces.begin(), keptSystemPlaces.end(),
                       [&](const Place& place) { return place[0] == first; });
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

// `key` made of "/" and each piece, after `prefix`; "/" when both are empty.
void join(std::string_view prefix, std::span<const std::string_view> pieces, std::string& key) {
    key.assign(prefix);
    for (const std::string_view piece : pieces) {
        key += '/';
        key += piece;
    }
    if (key.empty()) {
        key = "/";
    }
}

// Whether `path` begins with the root and "/": its pieces are then the root's followed by the rest.
bool isBelowRoot(std::string_view path, std::string_view root) {
    return path.size() > root.size() && path.starts_with(root) && path[root.size()] == '/';
}

// What the rules measure a path against: the scanned folder, whose pieces the root rule skips, and the
// user's own home folder as pieces (none when the home folder is "/", which is no home of its own).
struct Scope {
    std::string_view root;
    std::size_t rootPieceCount = 0;
    Pieces home;
};

// The group key of a file when grouping by application or project, into `key`.
void projectKey(std::string_view path, const Scope& scope, Pieces& pieces, std::string& key) {
    split(path, pieces);
    const auto bundle = std::find_if(pieces.begin(), pieces.end(), isBundlePiece);
    if (bundle != pieces.end()) {
        join({}, {pieces.begin(), bundle + 1}, key);
        return;
    }
    if (const std::size_t kept = keptPlaceLength(pieces, scope.home); kept != 0) {
        join({}, std::span{pieces}.first(kept), key);
        return;
    }
    if (isBelowRoot(path, scope.root) && pieces.size() > scope.rootPieceCount) {
        const auto rest = std::span{pieces}.subspan(scope.rootPieceCount);
        for (const Place& folder : libraryFolders) {
            if (startsWith(rest, folder) && rest.size() > placeLength(folder)) {
                join(scope.root, rest.first(placeLength(folder) + 1), key);
                return;
            }
        }
        if (rest.size() > 1) {
            join(scope.root, rest.first(1), key);
            return;
        }
    }
    key.assign(paths::deletingLastComponent(path));
}

// Whether one name of a key makes the key kept: a name ending like an application, holding a photo
// library's or catalogue's extension, or naming a Linux bundle. On names, the key's ".app/" anywhere
// or ".app" at its end is a name that ends in ".app".
bool isKeptName(std::string_view name) {
    const auto contains = [&](std::string_view part) { return name.find(part) != std::string_view::npos; };
    return name.ends_with(".app") || contains(".photoslibrary") || contains(".lrdata") ||
           contains(".lrcat") || isLinuxBundlePiece(name);
}

// Every name that keeps holds a dot, so only the names around a key's dots need a look.
static_assert(std::ranges::all_of(bundleSuffixes, [](std::string_view s) { return s.find('.') != s.npos; }));
static_assert(std::ranges::all_of(linuxBundlePieces, [](const PieceTest& test) {
    return test.text.find('.') != test.text.npos;
}));

bool isKept(std::string_view key, std::span<const std::string_view> home, Pieces& pieces) {
    for (std::size_t dot = key.find('.'); dot != std::string_view::npos;) {
        const std::size_t start = key.rfind('/', dot) + 1; // 0 without a "/" before
        const std::size_t end = std::min(key.find('/', dot), key.size());
        if (isKeptName(key.substr(start, end - start))) {
            return true;
        }
        dot = key.find('.', end);
    }
    if (!beginsLikeKeptPlace(key, home)) {
        return false;
    }
    split(key, pieces);
    return keptPlaceLength(pieces, home) != 0;
}

std::string titleOf(std::string_view key) {
    return key == "/" ? std::string{"/"} : std::string{paths::lastComponent(key)};
}

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max()
                                                             : a + b;
}

// One old file: its position in the scan's list, and the group it falls into. Positions fit 32 bits:
// a list of 2^32 entries would not fit in memory.
struct OldFile {
    std::uint64_t size = 0;
    std::uint32_t index = 0;
    std::uint32_t group = 0;
};

// The old files in the scan's order, as small records: sorting these instead of the entries, and
// finding the groups in the order of the entries in memory, keeps long lists out of the cache's way.
std::vector<OldFile> oldFiles(const ScanResult& result, int minimumAgeDays, Date now) {
    // Kept in double precision and never rounded to whole milliseconds, so a file modified exactly at
    // the cutoff is old and one a millisecond later is not.
    const double nowSeconds = std::chrono::duration<double>(now.time_since_epoch()).count();
    const double cutoffMs = (nowSeconds + static_cast<double>(minimumAgeDays) * -86'400.0) * 1000.0;
    const double newestMs = std::min(cutoffMs, nowSeconds * 1000.0); // a time in the future is never old
    std::vector<OldFile> old;
    for (std::size_t i = 0; i < result.largestFiles.size(); ++i) {
        const FileEntry& entry = result.largestFiles[i];
        if (entry.mtimeMs != 0 && static_cast<double>(entry.mtimeMs) <= newestMs) {
            old.push_back(OldFile{entry.size, static_cast<std::uint32_t>(i)});
        }
    }
    return old;
}

constexpr auto sizeOfFile = [](const OldFile& file) { return file.size; };

// One group while the files are partitioned.
struct Tally {
    std::uint64_t total = 0;
    std::uint32_t group = 0; // its number in the index
    std::uint32_t count = 0;
};

// Walks the files in the scan's order, so their paths are read one after the other in memory; sets
// each file's `group` and tallies each group, by number. Keys are hashed a batch at a time, so that
// their slots in the index are fetched together.
std::vector<Tally> partition(std::vector<OldFile>& old, const ScanResult& result, OldFileGrouping grouping,
                             const Scope& scope, GroupIndex& index) {
    constexpr std::size_t batch = 16;
    const auto text =
        grouping == OldFileGrouping::byFile ? GroupIndex::KeyText::lasting : GroupIndex::KeyText::transient;
    std::vector<Tally> tallies;
    Pieces pieces;
    std::array<std::string, batch> builtKeys;
    std::array<std::string_view, batch> keys;
    std::array<std::uint32_t, batch> hashes{};
    for (std::size_t start = 0; start < old.size(); start += batch) {
        const std::span chunk = std::span{old}.subspan(start, std::min(batch, old.size() - start));
        for (std::size_t i = 0; i < chunk.size(); ++i) {
            const std::string& path = result.largestFiles[chunk[i].index].path;
            keys[i] = path;
            if (grouping == OldFileGrouping::byProject) {
                projectKey(path, scope, pieces, builtKeys[i]);
                keys[i] = builtKeys[i];
            }
            hashes[i] = index.hashAndFetch(keys[i]);
        }
        for (std::size_t i = 0; i < chunk.size(); ++i) {
            const GroupIndex::Found found = index.groupOf(keys[i], hashes[i], text);
            if (found.isNew) {
                tallies.push_back(Tally{.group = found.group});
            }
            chunk[i].group = found.group;
            Tally& tally = tallies[found.group];
            tally.total = saturatingAdd(tally.total, chunk[i].size);
            ++tally.count;
        }
    }
    return tallies;
}

// Puts the tallies in the groups' final order: larger totals first, equal totals by key.
void orderTallies(std::vector<Tally>& tallies, const std::vector<std::string_view>& keys) {
    sortLargerFirst(tallies, [](const Tally& tally) { return tally.total; });
    for (auto run = tallies.begin(); run != tallies.end();) {
        const auto runEnd =
            std::find_if(run, tallies.end(), [&](const Tally& tally) { return tally.total != run->total; });
        std::sort(run, runEnd, [&](const Tally& a, const Tally& b) { return keys[a.group] < keys[b.group]; });
        run = runEnd;
    }
}

} // namespace

OldFileList files(const std::optional<ScanResult>& result, int minimumAgeDays, Date now) {
    if (!result) {
        return {};
    }
    std::vector<OldFile> old = oldFiles(*result, minimumAgeDays, now);
    sortLargerFirst(old, sizeOfFile);
    OldFileList files;
    files.reserve(old.size());
    for (const OldFile& file : old) {
        files.emplace_back(result->largestFiles[file.index]);
    }
    return files;
}

std::vector<OldFileGroup> groups(const std::optional<ScanResult>& result, int minimumAgeDays,
                                 OldFileGrouping grouping, Date now, std::string_view home) {
    if (!result) {
        return {};
    }
    std::vector<OldFile> old = oldFiles(*result, minimumAgeDays, now);
    Pieces pieces;
    split(result->targetPath, pieces);
    Scope scope{.root = result->targetPath, .rootPieceCount = pieces.size(), .home = {}};
    split(home, scope.home);
    // Partitioned first, so that the groups are built in their final order with their file lists
    // allocated once.
    GroupIndex index{grouping == OldFileGrouping::byFile ? old.size() : 0};
    std::vector<Tally> tallies = partition(old, *result, grouping, scope, index);
    const std::vector<std::string_view>& keys = index.keys();
    orderTallies(tallies, keys);
    std::vector<std::uint32_t> position(tallies.size());
    std::vector<OldFileGroup> groups;
    groups.reserve(tallies.size());
    // The keys, and their texts, are read from all over memory: fetching them a few groups ahead (a
    // key before its text) keeps that from waiting on memory once per group.
    constexpr std::size_t fetchAhead = 8;
    for (std::size_t i = 0; i < tallies.size(); ++i) {
        if (i + 2 * fetchAhead < tallies.size()) {
            __builtin_prefetch(&keys[tallies[i + 2 * fetchAhead].group]);
        }
        if (i + fetchAhead < tallies.size()) {
            __builtin_prefetch(keys[tallies[i + fetchAhead].group].data());
        }
        const Tally& tally = tallies[i];
        const std::string_view key = keys[tally.group];
        position[tally.group] = static_cast<std::uint32_t>(i);
        groups.push_back(OldFileGroup{std::string{key}, titleOf(key), {}, isKept(key, scope.home, pieces)});
        groups.back().files.reserve(tally.count);
    }
    // Filled in size order, so each group's files are larger first and stably too.
    sortLargerFirst(old, sizeOfFile);
    for (const OldFile& file : old) {
        groups[position[file.group]].files.emplace_back(result->largestFiles[file.index]);
    }
    return groups;
}

} // namespace sorvane::OldFileSelection
