/*
 * Turns the scanned files and the scan total into the items that the analyzer shows. The files are
 * stripped of duplicates and empty entries, cut to the largest ones and gathered into groups by
 * key. Each group then takes its bytes out of the total, and what is left becomes the remainder
 * item. The item sizes therefore add up to exactly the total, even when the files claim more.
 * Until itemOf copies them, entries are handled as pointers into the caller's vector, which must
 * not change meanwhile.
 */
#include <sorvane/views/analyzer/AnalyzerItem.h>

#include <sorvane/core/Text.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace sorvane {
namespace {

// Only this many files are grouped; the bytes of all others fall into the remainder.
constexpr std::size_t groupedFileCount = 12;

// These keys become item ids, next to the plain file paths that serve as keys for ungrouped files.
constexpr std::string_view dockerKey = "docker";
constexpr std::string_view androidKey = "android";
constexpr std::string_view simulatorAssetsKey = "simulator-assets";
constexpr std::string_view remainderKey = "remainder";

// Folders whose files are developer or tool data, matched case-sensitively in the path.
constexpr std::array<std::string_view, 4> developerFolders{"/Developer/", "/Cursor/", "/GoogleUpdater/",
                                                           "/.codex/"};

struct Group {
    std::string key;
    std::vector<const FileEntry*> entries; // in grouping order, so the first is the largest
    std::uint64_t sum = 0;
};

// Only corrupt scan data can overflow a sum of file sizes; it then stays at the largest count.
std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max()
                                                             : a + b;
}

// The path breaks ties, so the choice of files does not depend on scan order. Paths are distinct
// by the time this is used, which leaves no two entries equal.
bool largerFirst(const FileEntry* a, const FileEntry* b) {
    if (a->size != b->size) {
        return a->size > b->size;
    }
    return a->path < b->path;
}

// The distinct non-empty files that take part in the grouping, largest first. The first entry of a
// path decides: an empty first entry hides later ones of the same path too.
std::vector<const FileEntry*> groupedFiles(const std::vector<FileEntry>& files) {
    // The views point at the paths inside files, so no string is copied.
    std::unordered_set<std::string_view> seen;
    seen.reserve(files.size());
    std::vector<const FileEntry*> kept;
    kept.reserve(files.size());
    for (const FileEntry& entry : files) {
        if (seen.insert(entry.path).second && entry.size != 0) {
            kept.push_back(&entry);
        }
    }
    // With 40 files kept only the first 12 places are sorted; with 5, all of them are.
    const std::size_t count = std::min(kept.size(), groupedFileCount);
    std::partial_sort(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(count), kept.end(),
                      largerFirst);
    kept.resize(count);
    return kept;
}

// The first match wins, so a docker.raw inside an Android folder still counts as Docker. Names and
// paths are compared in lower case, except for the UC_SIRI_ prefix, which must match exactly. A
// file that fits no rule is keyed by its own path and so stays alone.
std::string groupKey(const FileEntry& entry) {
    const std::string name = text::lowercased(entry.name);
    if (name == "docker.raw") {
        return std::string{dockerKey};
    }
    const std::string path = text::lowercased(entry.path);
    if (path.find("/.android/") != std::string::npos || path.find("/android/sdk/") != std::string::npos) {
        return std::string{androidKey};
    }
    if (path.find("/coresimulator/") != std::string::npos && entry.name.starts_with("UC_SIRI_")) {
        return std::string{simulatorAssetsKey};
    }
    return entry.path;
}

// Files arrive largest first, but groups can overtake each other: Docker 50, Android 40 and
// Android 30 give Docker 50 and Android 70, so Android has to move ahead.
std::vector<Group> groupsOf(const std::vector<const FileEntry*>& files) {
    std::vector<Group> groups;
    for (const FileEntry* entry : files) {
        std::string key = groupKey(*entry);
        auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.key == key; });
        if (group == groups.end()) {
            // Growing the vector can invalidate iterators, so the one returned by insert is used
            // from here on.
            group = groups.insert(groups.end(), Group{std::move(key), {}, 0});
        }
        group->entries.push_back(entry);
        group->sum = saturatingAdd(group->sum, entry->size);
    }
    // Equal sums keep the order of their largest files, so capping always cuts into the same group.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return a.sum > b.sum; });
    return groups;
}

bool isModelFile(const FileEntry& entry) {
    return text::lowercased(entry.name).ends_with(".gguf");
}

// Judged by the largest file of the group alone. The folders are matched by case, the .gguf ending
// is not.
AnalyzerItem::Kind kindOf(const FileEntry& first) {
    const bool inDeveloperFolder =
        std::any_of(developerFolders.begin(), developerFolders.end(),
                    [&](auto folder) { return first.path.find(folder) != std::string::npos; });
    return inDeveloperFolder || isModelFile(first) ? AnalyzerItem::Kind::developer : AnalyzerItem::Kind::file;
}

std::string fileTitle(std::string_view key, const FileEntry& first) {
    const auto pathContains = [&](std::string_view part) {
        return first.path.find(part) != std::string::npos;
    };
    if (key == simulatorAssetsKey) {
        return "Simulator Siri assets";
    }
    if (pathContains("/Cursor/") && first.name.ends_with(".pack")) {
        return "Cursor snapshot";
    }
    if (pathContains("/.codex/") && first.name.starts_with("thread_history")) {
        return "Codex history";
    }
    if (pathContains("/GoogleUpdater/")) {
        return "Google Updater cache";
    }
    if (isModelFile(first)) {
        // Cuts the name at "-Instruct": "abc-7b-Instruct-q4.gguf" becomes "abc-7b model". Without
        // that part find returns npos and the whole name stays, as in "abc.gguf model".
        return first.name.substr(0, first.name.find("-Instruct")) + " model";
    }
    return first.name;
}

// The size comes separately because it may have been capped below group.sum. The group must have
// at least one entry.
AnalyzerItem itemOf(Group group, std::uint64_t size) {
    const FileEntry& first = *group.entries.front();
    AnalyzerItem item;
    if (group.key == dockerKey) {
        item.title = "Docker.raw";
        item.detail = "Docker Desktop virtual disk";
        item.kind = AnalyzerItem::Kind::docker;
    } else if (group.key == androidKey) {
        item.title = "Android emulator";
        item.detail = "Android SDK and emulator data";
        item.kind = AnalyzerItem::Kind::android;
    } else {
        item.title = fileTitle(group.key, first);
        item.detail = "Largest scanned file";
        item.kind = kindOf(first);
    }
    // Moved only now, because the branches above still read the key. first refers to the scanned
    // file and is not affected.
    item.id = std::move(group.key);
    item.files.reserve(group.entries.size());
    // The item gets copies and no longer depends on the scan's vector. If its size was capped,
    // these files add up to more than the item shows.
    for (const FileEntry* entry : group.entries) {
        item.files.push_back(*entry);
    }
    item.size = size;
    return item;
}

} // namespace

std::vector<AnalyzerItem> AnalyzerItem::items(const std::vector<FileEntry>& files, std::uint64_t total) {
    std::vector<AnalyzerItem> items;
    std::uint64_t remaining = total;
    for (Group& group : groupsOf(groupedFiles(files))) {
        // With a total of 100, groups of 70 and 50 get 70 and 30, a further group gets 0 and is
        // dropped, and no remainder is made. With a total of 200 they keep 70 and 50, and the
        // remainder is 80.
        const std::uint64_t size = std::min(group.sum, remaining);
        if (size == 0) {
            continue;
        }
        remaining -= size;
        items.push_back(itemOf(std::move(group), size));
    }
    if (remaining > 0) {
        items.push_back(AnalyzerItem{std::string{remainderKey},
                                     "Everything else",
                                     "Folders and files outside the largest-file list",
                                     {},
                                     remaining,
                                     Kind::remainder});
    }
    // Sorted again because capping and the remainder upset the order: the 80 of the remainder
    // above goes ahead of the 70. Equal sizes are ordered by id, which keeps the result
    // repeatable.
    std::sort(items.begin(), items.end(), [](const AnalyzerItem& a, const AnalyzerItem& b) {
        return a.size != b.size ? a.size > b.size : a.id < b.id;
    });
    return items;
}

} // namespace sorvane
