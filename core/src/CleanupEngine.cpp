#include <sorvane/core/CleanupEngine.h>
#include <sorvane/core/LogFiles.h>
#include <sorvane/core/Paths.h>
#include <sorvane/core/Text.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sorvane {
namespace {

// How a developer pattern meets a path.
enum class PatternMatch {
    folder,    // the named folder itself, or anything beneath it: P ends with Q or holds Q + "/"
    suffix,    // P ends with Q
    substring, // P holds Q anywhere
};

struct DeveloperPattern {
    CleanupRuleID rule;
    std::string_view text;
    PatternMatch match = PatternMatch::folder;
};

// In order: the first pattern that matches decides.
constexpr std::array<DeveloperPattern, 40> developerPatterns{{
    {CleanupRuleID::xcodeDerivedData, "/library/developer/xcode/deriveddata"},
    {CleanupRuleID::xcodeArchives, "/library/developer/xcode/archives"},
    {CleanupRuleID::xcodeSimulators, "/library/developer/coresimulator/devices"},
    {CleanupRuleID::dockerData, "/library/containers/com.docker.docker"},
    {CleanupRuleID::dockerData, "/library/group containers/group.com.docker"},
    {CleanupRuleID::dockerData, "/.docker"},
    {CleanupRuleID::dockerData, "/docker.raw", PatternMatch::suffix},
    {CleanupRuleID::homebrewCache, "/library/caches/homebrew"},
    {CleanupRuleID::homebrewCache, "/homebrew/cache"},
    {CleanupRuleID::nodePackageCaches, "/.npm"},
    {CleanupRuleID::nodePackageCaches, "/library/caches/npm"},
    {CleanupRuleID::nodePackageCaches, "/library/caches/yarn"},
    {CleanupRuleID::nodePackageCaches, "/.cache/yarn"},
    {CleanupRuleID::nodePackageCaches, "/library/pnpm/store"},
    {CleanupRuleID::nodePackageCaches, "/.local/share/pnpm/store"},
    {CleanupRuleID::pythonPackageCaches, "/library/caches/pip"},
    {CleanupRuleID::pythonPackageCaches, "/.cache/pip"},
    {CleanupRuleID::pythonPackageCaches, "/library/caches/pypoetry"},
    {CleanupRuleID::pythonPackageCaches, "/library/application support/pypoetry"},
    {CleanupRuleID::cargoCache, "/.cargo/registry"},
    {CleanupRuleID::cargoCache, "/.cargo/git"},
    {CleanupRuleID::gradleCache, "/.gradle/caches"},
    {CleanupRuleID::mavenCache, "/.m2/repository"},
    {CleanupRuleID::cocoapodsCache, "/library/caches/cocoapods"},
    {CleanupRuleID::cocoapodsCache, "/.cocoapods"},
    {CleanupRuleID::flutterCache, "/.pub-cache"},
    {CleanupRuleID::flutterCache, "/library/caches/flutter"},
    {CleanupRuleID::flutterCache, "/flutter/bin/cache"},
    {CleanupRuleID::androidStudioCache, "/library/caches/google/androidstudio", PatternMatch::substring},
    {CleanupRuleID::androidStudioCache, "/library/android/sdk/system-images"},
    {CleanupRuleID::androidStudioCache, "/library/android/sdk/emulator"},
    {CleanupRuleID::androidStudioCache, "/.android/build-cache"},
    // The Linux places of the tools above whose folders differ from macOS.
    {CleanupRuleID::dockerData, "/.local/share/docker"}, // rootless Docker
    {CleanupRuleID::homebrewCache, "/.cache/homebrew"},
    {CleanupRuleID::nodePackageCaches, "/.cache/pnpm"},
    {CleanupRuleID::nodePackageCaches, "/.yarn/berry/cache"},
    {CleanupRuleID::pythonPackageCaches, "/.cache/pypoetry"},
    {CleanupRuleID::androidStudioCache, "/.cache/google/androidstudio", PatternMatch::substring},
    {CleanupRuleID::androidStudioCache, "/android/sdk/system-images"},
    {CleanupRuleID::androidStudioCache, "/android/sdk/emulator"},
}};

// The standard markers, each a plain substring test on the lower-cased path.
constexpr std::array<std::string_view, 2> trashMarkers{"/.trash/", "/.trashes/"};
constexpr std::array<std::string_view, 1> cacheMarkers{"/library/caches/"};
// Images that belong to a virtual machine, a simulator, an SDK or an app's own data.
constexpr std::array<std::string_view, 6> internalImageMarkers{
    "/library/application support/", "/library/developer/",        "/library/android/sdk/",
    "/library/containers/",          "/library/group containers/", "/.docker/"};
constexpr std::array<std::string_view, 6> standaloneImageMarkers{"/downloads/", "/desktop/", "/documents/",
                                                                 "/shared/",    "/public/",  "/volumes/"};
constexpr std::array<std::string_view, 1> downloadsMarkers{"/downloads/"};
constexpr std::array<std::string_view, 2> logMarkers{"/library/logs/", "/var/log/"};

// The sets of Linux markers: the first four join the standard sets of the same names; the last
// two only start a closer look (see ruleID).
enum class MarkerSet { trash, caches, internalImage, standaloneImage, volumeTrash, state };

struct LinuxMarker {
    MarkerSet set;
    std::string_view text;
};

// The Linux counterparts of the macOS folders the standard markers name, in one table. Like the
// markers they stand beside, they are substrings of the lower-cased path.
constexpr std::array<LinuxMarker, 9> linuxMarkers{{
    {MarkerSet::trash, "/.local/share/trash/files/"}, // ~/.Trash: the XDG Trash's items
    {MarkerSet::caches, "/.cache/"},                  // ~/Library/Caches: $XDG_CACHE_HOME
    // ~/Library/Application Support, the Android SDK, VirtualBox: images of VMs, emulators, app data.
    {MarkerSet::internalImage, "/.local/share/"},
    {MarkerSet::internalImage, "/android/sdk/"},
    {MarkerSet::internalImage, "/virtualbox vms/"},
    // /Volumes: removable and other mounted disks.
    {MarkerSet::standaloneImage, "/media/"},
    {MarkerSet::standaloneImage, "/mnt/"},
    // ~/.Trashes: a volume's Trash is ".Trash-<uid>/files/" at its top.
    {MarkerSet::volumeTrash, "/.trash-"},
    // ~/Library/Logs: $XDG_STATE_HOME holds application state, and logs only in folders of their own,
    // a "log" or "logs" folder below it.
    {MarkerSet::state, "/.local/state/"},
}};

// Tested only inside the caches, and not at folder boundaries. "google-chrome" and "microsoft-edge"
// are the Linux cache folders' names.
constexpr std::array<std::string_view, 12> browserNames{
    "google/chrome",  "chromium",      "firefox", "mozilla", "safari",        "brave",
    "microsoft edge", "arc/user data", "vivaldi", "opera",   "google-chrome", "microsoft-edge"};

constexpr std::array<std::string_view, 5> diskImageExtensions{"dmg", "iso", "img", "sparseimage",
                                                              "sparsebundle"};
constexpr std::array<std::string_view, 10> archiveExtensions{"zip", "rar", "7z",  "tar", "gz",
                                                             "bz2", "xz",  "tgz", "zst", "cab"};
constexpr std::array<std::string_view, 2> temporaryExtensions{"tmp", "temp"};

// Asked on every node: comparing first characters screens out nearly every entry without a call.
template <std::size_t count>
bool isOneOf(std::string_view extension, const std::array<std::string_view, count>& extensions) {
    return !extension.empty() && std::ranges::any_of(extensions, [extension](std::string_view candidate) {
        return candidate.front() == extension.front() && candidate == extension;
    });
}

// Finds, in one pass over a path, which markers occur in it and whether an occurrence ends the path or
// is followed by "/". Testing some fifty markers one by one with substring searches dominated the walk.
// Every marker starts with "/", so each occurrence starts at one of the path's slashes: from each
// slash the path is followed down a trie of the markers, as far as some marker still agrees with it.
class MarkerIndex {
public:
    // Wider than any standard integer: the markers outnumber 64.
    __extension__ typedef unsigned __int128 Mask;
    static constexpr std::size_t maximumMarkers = 128;

    struct Hits {
        Mask anywhere = 0;
        Mask atEnd = 0;
        Mask beforeSlash = 0;
    };

    // The bit of one marker, given on first use.
    Mask bit(std::string_view marker) {
        if (marker.size() < 2 || marker.front() != '/') {
            throw std::logic_error("A path marker must start with \"/\".");
        }
        std::size_t node = childOrAdded(childOrAdded(0, '/'), marker[1]);
        afterSlash_[static_cast<unsigned char>(marker[1])] = node;
        for (const char c : marker.substr(2)) {
            node = childOrAdded(node, c);
        }
        if (nodes_[node].ends == 0) {
            if (markerCount_ == maximumMarkers) {
                throw std::logic_error("Too many path markers to tell apart.");
            }
            nodes_[node].ends = Mask{1} << markerCount_++;
        }
        return nodes_[node].ends;
    }

    template <class Markers> Mask bits(const Markers& markers) {
        Mask mask = 0;
        for (const std::string_view marker : markers) {
            mask |= bit(marker);
        }
        return mask;
    }

    [[nodiscard]] Hits find(std::string_view path) const {
        Hits hits;
        for (auto slash = path.find('/'); slash != std::string_view::npos && slash + 1 < path.size();
             slash = path.find('/', slash + 1)) {
            std::size_t at = slash + 1;
            for (std::size_t node = afterSlash_[static_cast<unsigned char>(path[at])]; node != none;
                 node = child(node, path[at])) {
                if (const Mask ends = nodes_[node].ends; ends != 0) {
                    hits.anywhere |= ends;
                    if (at + 1 == path.size()) {
                        hits.atEnd |= ends;
                    } else if (path[at + 1] == '/') {
                        hits.beforeSlash |= ends;
                    }
                }
                if (++at == path.size()) {
                    break;
                }
            }
        }
        return hits;
    }

private:
    static constexpr std::size_t none = 0; // the root is nobody's child

    struct Node {
        std::vector<std::pair<char, std::uint16_t>> children; // few, so searched in turn
        Mask ends = 0;                                        // the marker that ends here, if any
    };

    [[nodiscard]] std::size_t child(std::size_t node, char c) const {
        for (const auto& [next, index] : nodes_[node].children) {
            if (next == c) {
                return index;
            }
        }
        return none;
    }

    std::size_t childOrAdded(std::size_t node, char c) {
        if (const std::size_t found = child(node, c); found != none) {
            return found;
        }
        nodes_.emplace_back();
        nodes_[node].children.emplace_back(c, static_cast<std::uint16_t>(nodes_.size() - 1));
        return nodes_.size() - 1;
    }

    std::vector<Node> nodes_{1};
    std::array<std::size_t, 256>
        afterSlash_{}; // the node of "/" and each second character: most paths stop here
    std::size_t markerCount_ = 0;
};

using Mask = MarkerIndex::Mask;

// Every marker of the classification, indexed once for the life of the process.
struct Markers {
    MarkerIndex index;
    std::array<Mask, developerPatterns.size()> developer{};
    Mask anyDeveloper = 0;
    Mask trash = index.bits(trashMarkers);
    Mask caches = index.bits(cacheMarkers);
    Mask internalImage = index.bits(internalImageMarkers);
    Mask standaloneImage = index.bits(standaloneImageMarkers);
    Mask downloads = index.bits(downloadsMarkers);
    Mask logs = index.bits(logMarkers);
    Mask volumeTrash = 0;
    Mask state = 0;

    Markers() {
        for (std::size_t row = 0; row < developerPatterns.size(); ++row) {
            developer[row] = index.bit(developerPatterns[row].text);
            anyDeveloper |= developer[row];
        }
        for (const LinuxMarker& marker : linuxMarkers) {
            set(marker.set) |= index.bit(marker.text);
        }
    }

private:
    Mask& set(MarkerSet which) {
        switch (which) {
        case MarkerSet::trash:
            return trash;
        case MarkerSet::caches:
            return caches;
        case MarkerSet::internalImage:
            return internalImage;
        case MarkerSet::standaloneImage:
            return standaloneImage;
        case MarkerSet::volumeTrash:
            return volumeTrash;
        case MarkerSet::state:
            return state;
        }
        throw std::logic_error("An unknown set of path markers.");
    }
};

const Markers& markers() {
    static const Markers built;
    return built;
}

bool matches(const MarkerIndex::Hits& hits, Mask pattern, PatternMatch match) {
    switch (match) {
    case PatternMatch::folder:
        return ((hits.atEnd | hits.beforeSlash) & pattern) != 0;
    case PatternMatch::suffix:
        return (hits.atEnd & pattern) != 0;
    case PatternMatch::substring:
        return (hits.anywhere & pattern) != 0;
    }
    return false;
}

std::optional<CleanupRuleID> developerRuleID(const Markers& all, const MarkerIndex::Hits& hits) {
    for (std::size_t row = 0; row < developerPatterns.size(); ++row) {
        if (matches(hits, all.developer[row], developerPatterns[row].match)) {
            return developerPatterns[row].rule;
        }
    }
    return std::nullopt;
}

// An item of a volume's Trash: "/.trash-", the owner's uid, "/files/".
bool isVolumeTrashPath(std::string_view lowerPath) {
    constexpr std::string_view prefix = "/.trash-";
    for (auto at = lowerPath.find(prefix); at != std::string_view::npos;
         at = lowerPath.find(prefix, at + 1)) {
        const std::string_view rest = lowerPath.substr(at + prefix.size());
        const std::size_t digits = std::min(rest.size(), rest.find_first_not_of("0123456789"));
        if (digits > 0 && rest.substr(digits).starts_with("/files/")) {
            return true;
        }
    }
    return false;
}

// A "log" or "logs" folder, or anything in one, below the XDG state folder.
bool isStateLogPath(std::string_view lowerPath) {
    constexpr std::string_view stateFolder = "/.local/state/";
    const auto at = lowerPath.find(stateFolder);
    if (at == std::string_view::npos) {
        return false;
    }
    std::string_view rest = lowerPath.substr(at + stateFolder.size());
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        if (logfiles::isLogFolderName(rest.substr(0, slash))) {
            return true;
        }
        rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
    }
    return false;
}

bool isBrowserCachePath(std::string_view lowerPath) {
    return std::ranges::any_of(browserNames, [lowerPath](std::string_view name) {
        return lowerPath.find(name) != std::string_view::npos;
    });
}

// The temporary folders are told by where a path lies, not by what its folders are called: an entry
// directly inside one of them (by path prefix, case and all, as the file system compares names) is a
// temporary file, taken whole. A folder merely named "tmp" (~/work/tmp) is none, and neither is
// anything below an entry: a scan that starts inside a temporary entry looks at that entry's own files.
bool isTemporaryEntry(std::string_view path, std::span<const std::string> temporaryFolders) {
    return std::ranges::any_of(temporaryFolders, [path](std::string_view folder) {
        return path.size() > folder.size() + 1 && path.starts_with(folder) && path[folder.size()] == '/' &&
               path.find('/', folder.size() + 1) == std::string_view::npos;
    });
}

// `lowerPath` is the node's path lower-cased; the extension of its last component is read from it.
// The first test that holds decides.
std::optional<CleanupRuleID> ruleID(const Markers& all, std::string_view lowerPath, DeveloperRules developer,
                                    bool isTemporary) {
    const MarkerIndex::Hits hits = all.index.find(lowerPath);
    const auto has = [&hits](Mask mask) { return (hits.anywhere & mask) != 0; };
    if (developer == DeveloperRules::included && has(all.anyDeveloper)) {
        if (const auto rule = developerRuleID(all, hits)) {
            return rule;
        }
    }
    const std::string_view extension = paths::extension(lowerPath);
    if (has(all.trash) || (has(all.volumeTrash) && isVolumeTrashPath(lowerPath))) {
        return CleanupRuleID::trash;
    }
    if (has(all.caches)) {
        return isBrowserCachePath(lowerPath) ? CleanupRuleID::browserCaches
                                             : CleanupRuleID::applicationCaches;
    }
    if (isTemporary || isOneOf(extension, temporaryExtensions)) {
        return CleanupRuleID::temporaryFiles;
    }
    // An image that is not standalone falls through: it is no archive, so only Downloads or logs can take it.
    if (isOneOf(extension, diskImageExtensions) && !has(all.internalImage) && has(all.standaloneImage)) {
        return CleanupRuleID::diskImages;
    }
    if (isOneOf(extension, archiveExtensions)) {
        return CleanupRuleID::archives;
    }
    if (has(all.downloads)) {
        return CleanupRuleID::downloads;
    }
    if (has(all.logs) || logfiles::isLogFileName(paths::lastComponent(lowerPath)) ||
        (has(all.state) && isStateLogPath(lowerPath))) {
        return CleanupRuleID::logs;
    }
    return std::nullopt;
}

constexpr std::size_t ruleCount = RawValues<CleanupRuleID>::table.size();

using CandidatesByRule = std::array<std::vector<CleanupCandidate>, ruleCount>;

// What a folder's entries say of the .log files among them (sorvane/core/LogFiles.h), read once per
// folder and only for a folder that holds a log file.
class JournalsByFolder {
public:
    [[nodiscard]] bool isJournal(const TreeNode& folder, std::string_view logName) {
        auto [found, isNew] = folders_.try_emplace(&folder);
        if (isNew) {
            for (const TreeNode& entry : folder.childSpan()) {
                if (entry.isGathered()) {
                    found->second.noteUnknownEntries();
                } else {
                    found->second.noteEntry(entry.name);
                }
            }
        }
        return found->second.isJournal(logName);
    }

private:
    std::unordered_map<const TreeNode*, logfiles::DatabaseJournals> folders_;
};

// A matching node is taken whole and its children are not visited, so no candidate lies inside another.
// A gathered "Smaller items" node is never a candidate: its path names the whole folder. Depth first,
// parent before children, without recursion: trees can be deeper than the stack.
CandidatesByRule collectCandidates(const TreeNode& root, DeveloperRules developer,
                                   std::span<const std::string> temporaryFolders) {
    const Markers& all = markers();
    CandidatesByRule grouped;
    JournalsByFolder journals;
    std::string lowerPath;
    struct Visit {
        const TreeNode* node;
        const TreeNode* parent; // none for the scanned folder, which is never a temporary entry
    };
    std::vector<Visit> pending{{&root, nullptr}};
    while (!pending.empty()) {
        const auto [node, parent] = pending.back();
        pending.pop_back();
        if (node->isGathered()) {
            continue;
        }
        lowerPath.clear();
        text::appendLowercased(node->path, lowerPath);
        auto rule = ruleID(all, lowerPath, developer,
                           parent != nullptr && isTemporaryEntry(node->path, temporaryFolders));
        if (rule == CleanupRuleID::logs && parent != nullptr && node->kind == NodeKind::file &&
            journals.isJournal(*parent, node->name)) {
            rule.reset();
        }
        if (rule) {
            grouped[static_cast<std::size_t>(*rule)].push_back(CleanupCandidate::of(*node));
            continue;
        }
        const auto children = node->childSpan();
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            pending.push_back({&*child, node});
        }
    }
    return grouped;
}

} // namespace

std::vector<CleanupRecommendation> CleanupEngine::recommendations(const TreeNode& root,
                                                                  DeveloperRules developer) const {
    CandidatesByRule grouped = collectCandidates(root, developer, temporaryFolders);
    std::vector<CleanupRecommendation> found;
    const auto recommend = [&](const std::vector<CleanupRule>& rules) {
        for (const CleanupRule& rule : rules) {
            const auto& candidates = grouped[static_cast<std::size_t>(rule.id)];
            if (!candidates.empty()) {
                found.emplace_back(rule, candidates);
            }
        }
    };
    recommend(standardRules);
    if (developer == DeveloperRules::included) {
        recommend(developerRules);
    }
    std::ranges::stable_sort(found, [](const CleanupRecommendation& a, const CleanupRecommendation& b) {
        return a.reclaimableSize() != b.reclaimableSize() ? a.reclaimableSize() > b.reclaimableSize()
                                                          : a.rule().title < b.rule().title;
    });
    return found;
}

std::vector<CleanupRecommendation> CleanupEngine::recommendations(const ScanResult& result,
                                                                  DeveloperRules developer) const {
    return recommendations(result.root, developer);
}

} // namespace sorvane
