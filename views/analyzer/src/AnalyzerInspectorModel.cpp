/*
 * Makes the inspector's decisions without touching any widget: which texts suit a kind, which path
 * to reveal and what the main button does. It also lists the places to look for Docker Desktop and
 * picks the first that exists, with the existence check passed in by the caller. The functions
 * keep no state between calls.
 */
#include <sorvane/views/analyzer/AnalyzerInspectorModel.h>

#include <sorvane/core/Paths.h>

#include <limits>

namespace sorvane::AnalyzerInspectorModel {

using Kind = AnalyzerItem::Kind;

// Rests on the declaration order of Kind: whatever is declared before developer counts as app
// data. Inserting or moving a kind there changes its heading and adds the allocated line.
bool isAppData(Kind kind) {
    return kind < Kind::developer;
}

std::string_view guidanceHeading(Kind kind) {
    return isAppData(kind) ? "Clean up inside the app" : "Review before removing";
}

std::string_view advice(Kind kind) {
    switch (kind) {
    case Kind::docker:
        return "This virtual disk holds Docker images, containers and volumes. Deleting it can lose that "
               "data. Review unused data in Docker Desktop \u2192 Troubleshoot \u2192 Clean / Purge data. "
               "Sparse files can use less physical space than their listed size.";
    case Kind::android:
        return "Emulator images and snapshots belong to Android Studio. Review unused devices in Device "
               "Manager before removing their data.";
    case Kind::developer:
        return "This may contain project state, history, models or tool data. Check its purpose and "
               "whether you have a backup before removing it.";
    case Kind::file:
        return "Size alone does not make a file safe to remove. Preview it and check its location before "
               "choosing a cleanup action.";
    case Kind::remainder:
        return "Explore these folders to find what uses space. Their total includes files not "
               "individually listed in this view.";
    }
    return {};
}

std::string_view sectionLabel(Kind kind) {
    return kind == Kind::remainder ? "Contents" : "Location";
}

std::uint64_t allocatedSum(const std::vector<FileEntry>& files) {
    constexpr auto limit = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t sum = 0;
    for (const FileEntry& file : files) {
        // Tests the room left before adding, so the sum cannot wrap. With 5 bytes of room and 10
        // to add, it goes to the limit and stays there.
        sum = file.allocated > limit - sum ? limit : sum + file.allocated;
    }
    return sum;
}

std::string revealPath(const AnalyzerItem& item, const std::string& rootPath) {
    return item.files.empty() ? rootPath : item.files.front().path;
}

// Order matters: the remainder has no files and would otherwise end at none. A Docker item without
// Docker Desktop falls through to a preview of its first file.
PrimaryAction primaryAction(const AnalyzerItem& item, bool dockerDesktopFound) {
    if (item.kind == Kind::remainder) {
        return PrimaryAction::browseFolders;
    }
    if (item.kind == Kind::docker && dockerDesktopFound) {
        return PrimaryAction::openDockerDesktop;
    }
    return item.files.empty() ? PrimaryAction::none : PrimaryAction::preview;
}

// The order is the priority, since firstExisting takes the first hit: the user's data folder, then
// dataDirs, then the fixed path. A dataHome of "/home/u/share" with dataDirs "share" and
// "/usr/share" gives three candidates, as "share" is relative.
std::vector<std::string> dockerDesktopCandidates(const std::string& dataHome,
                                                 const std::vector<std::string>& dataDirs) {
    std::vector<std::string> folders{dataHome};
    folders.insert(folders.end(), dataDirs.begin(), dataDirs.end());
    std::vector<std::string> candidates;
    for (const std::string& base : folders) {
        // Relative XDG values are ignored, as the XDG rules say.
        if (!base.empty() && base.front() == '/') {
            candidates.push_back(paths::appending(base, "applications/docker-desktop.desktop"));
        }
    }
    candidates.emplace_back("/opt/docker-desktop");
    return candidates;
}

std::optional<std::string> firstExisting(const std::vector<std::string>& candidates,
                                         const std::function<bool(const std::string&)>& exists) {
    for (const std::string& candidate : candidates) {
        if (exists(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace sorvane::AnalyzerInspectorModel
