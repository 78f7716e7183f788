#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <sorvane/core/CleanupEngine.h>
#include <sorvane/core/Paths.h>
#include <sorvane/core/Text.h>
#include <string_view>

namespace sorvane {
namespace {

// Every test below is a plain substring, prefix or suffix test on the lower-cased path.
bool contains(std::string_view path, std::string_view marker) {
    return path.find(marker) != std::string_view::npos;
}

bool containsAny(std::string_view path, std::initializer_list<std::string_view> markers) {
    return std::ranges::any_of(markers, [path](std::string_view marker) { return contains(path, marker); });
}

template <class Extensions> bool isOneOf(std::string_view extension, const Extensions& extensions) {
    return std::ranges::find(extensions, extension) != std::ranges::end(extensions);
}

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
constexpr std::array<DeveloperPattern, 32> developerPatterns{{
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
}};

bool containsFollowedBySlash(std::string_view path, std::string_view pattern) {
    for (auto at = path.find(pattern); at != std::string_view::npos; at = path.find(pattern, at + 1)) {
        const auto after = at + pattern.size();
        if (after < path.size() && path[after] == '/') {
            return true;
        }
    }
    return false;
}

bool matches(std::string_view path, const DeveloperPattern& pattern) {
    switch (pattern.match) {
    case PatternMatch::folder:
        return path.ends_with(pattern.text) || containsFollowedBySlash(path, pattern.text);
    case PatternMatch::suffix:
        return path.ends_with(pattern.text);
    case PatternMatch::substring:
        return contains(path, pattern.text);
    }
    return false;
}

std::optional<CleanupRuleID> developerRuleID(std::string_view path) {
    for (const DeveloperPattern& pattern : developerPatterns) {
        if (matches(path, pattern)) {
            return pattern.rule;
        }
    }
    return std::nullopt;
}

bool isBrowserCachePath(std::string_view path) {
    return contains(path, "/library/caches/") &&
           containsAny(path, {"google/chrome", "chromium", "firefox", "mozilla", "safari", "brave",
                              "microsoft edge", "arc/user data", "vivaldi", "opera"});
}

bool isTemporaryPath(std::string_view path) {
    return containsAny(path, {"/private/tmp/", "/tmp/", "/temporaryitems/", "/var/folders/"});
}

// Images that belong to a virtual machine, a simulator, an SDK or an app's own data.
bool isInternalDiskImagePath(std::string_view path) {
    return containsAny(path, {"/library/application support/", "/library/developer/", "/library/android/sdk/",
                              "/library/containers/", "/library/group containers/", "/.docker/"});
}

bool isStandaloneDiskImagePath(std::string_view path) {
    return !isInternalDiskImagePath(path) && containsAny(path, {"/downloads/", "/desktop/", "/documents/",
                                                                "/shared/", "/public/", "/volumes/"});
}

constexpr std::array<std::string_view, 5> diskImageExtensions{"dmg", "iso", "img", "sparseimage",
                                                              "sparsebundle"};
constexpr std::array<std::string_view, 10> archiveExtensions{"zip", "rar", "7z",  "tar", "gz",
                                                             "bz2", "xz",  "tgz", "zst", "cab"};

// `lowerPath` is the node's path lower-cased; the extension of its last component is read from it.
std::optional<CleanupRuleID> ruleID(std::string_view lowerPath, DeveloperRules developer) {
    if (developer == DeveloperRules::included) {
        if (const auto rule = developerRuleID(lowerPath)) {
            return rule;
        }
    }
    const std::string_view extension = paths::extension(lowerPath);
    if (containsAny(lowerPath, {"/.trash/", "/.trashes/"})) {
        return CleanupRuleID::trash;
    }
    if (isBrowserCachePath(lowerPath)) {
        return CleanupRuleID::browserCaches;
    }
    if (contains(lowerPath, "/library/caches/")) {
        return CleanupRuleID::applicationCaches;
    }
    if (isTemporaryPath(lowerPath) || isOneOf(extension, std::array<std::string_view, 2>{"tmp", "temp"})) {
        return CleanupRuleID::temporaryFiles;
    }
    if (isOneOf(extension, diskImageExtensions) && isStandaloneDiskImagePath(lowerPath)) {
        return CleanupRuleID::diskImages;
    }
    if (isOneOf(extension, archiveExtensions)) {
        return CleanupRuleID::archives;
    }
    if (contains(lowerPath, "/downloads/")) {
        return CleanupRuleID::downloads;
    }
    if (containsAny(lowerPath, {"/library/logs/", "/var/log/"}) || extension == "log") {
        return CleanupRuleID::logs;
    }
    return std::nullopt;
}

constexpr std::size_t ruleCount = RawValues<CleanupRuleID>::table.size();

using CandidatesByRule = std::array<std::vector<CleanupCandidate>, ruleCount>;

// A matching node is taken whole and its children are not visited, so no candidate lies inside another.
CandidatesByRule collectCandidates(const TreeNode& root, DeveloperRules developer) {
    CandidatesByRule grouped;
    walkTree(root, [&](const TreeNode& node, std::size_t) {
        const auto rule = ruleID(text::lowercased(node.path), developer);
        if (!rule) {
            return true;
        }
        grouped[static_cast<std::size_t>(*rule)].push_back(
            CleanupCandidate{node.path, node.name, node.size, node.allocated, node.category, node.kind});
        return false;
    });
    return grouped;
}

} // namespace

std::vector<CleanupRecommendation> CleanupEngine::recommendations(const TreeNode& root,
                                                                  DeveloperRules developer) const {
    CandidatesByRule grouped = collectCandidates(root, developer);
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
