#include <sorvane/core/CountedNoun.h>
#include <sorvane/views/old-large-and-duplicates/DuplicateFinderModel.h>

#include <QString>
#include <algorithm>
#include <sorvane/core/Format.h>
#include <sorvane/core/Paths.h>
#include <sorvane/core/Text.h>
#include <sorvane/services/platform/UserDirs.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane::DuplicateFinderModel {

Content content(const std::optional<DuplicateScanProgress>& progress,
                const std::optional<DuplicateScanResult>& result) {
    if (progress) {
        return Content::searching;
    }
    if (result) {
        return result->groups.empty() ? Content::noDuplicates : Content::sets;
    }
    return Content::noResult;
}

std::string subtitle(const std::optional<DuplicateScanResult>& result, const std::string& home) {
    if (!result) {
        return "Verified by file content, not names";
    }
    std::string text;
    for (const auto& root : result->roots) {
        text += (text.empty() ? "" : ", ") + WorkspaceStyle::shortPath(root, home);
    }
    return text + " \u00B7 " + counted(result->groups.size(), "set", "sets") + " \u00B7 " +
           counted(result->totalFiles(), "file", "files") + " \u00B7 verified by content (SHA-256)";
}

std::string phaseTitle(DuplicateScanPhase phase) {
    return phase == DuplicateScanPhase::walking ? "Finding candidates\u2026" : "Confirming matches\u2026";
}

bool showsHashProgress(const DuplicateScanProgress& progress) {
    return progress.toHash >= 1;
}

std::string progressCountText(const DuplicateScanProgress& progress) {
    if (!showsHashProgress(progress)) {
        return counted(progress.files, "file", "files") + " inspected";
    }
    return std::to_string(progress.hashed) + " of " + counted(progress.toHash, "file", "files") + " hashed";
}

std::string startTitle(const std::optional<std::string>& error) {
    return error ? "Duplicate scan failed" : "Choose a location";
}

std::string startMessage(const std::optional<std::string>& error) {
    return error ? *error
                 : "Start with Downloads. Matching files are verified with SHA-256; one copy always stays.";
}

std::vector<Preset> presets(const std::string& home, const std::string& configFolder) {
    std::vector<Preset> list;
    for (platform::UserDirs::Folder& folder : platform::UserDirs::standardFolders(home, configFolder)) {
        list.push_back(Preset{std::move(folder.title), std::move(folder.path)});
    }
    return list;
}

std::string noDuplicatesDescription(const std::optional<std::string>& ownReport) {
    return ownReport ? *ownReport : "No byte-for-byte duplicates were found in this location.";
}

std::optional<std::size_t> selectedGroupIndex(const std::optional<DuplicateScanResult>& result,
                                              const std::optional<std::string>& chosenID) {
    if (!result || result->groups.empty()) {
        return std::nullopt;
    }
    if (chosenID) {
        const auto& groups = result->groups;
        const auto found = std::find_if(groups.begin(), groups.end(),
                                        [&](const DuplicateGroup& group) { return group.id == *chosenID; });
        if (found != groups.end()) {
            return static_cast<std::size_t>(found - groups.begin());
        }
    }
    return 0;
}

std::int64_t extraCopies(const DuplicateScanResult& result) {
    return result.totalFiles() - static_cast<std::int64_t>(result.groups.size());
}

std::string extraCopiesLine(const DuplicateScanResult& result) {
    return counted(extraCopies(result), "copy", "copies") + " across " +
           counted(result.groups.size(), "set", "sets");
}

std::optional<std::uint64_t> junkCardBytes(const std::vector<QuickCategory>& categories,
                                           std::uint64_t extraBytes) {
    const auto junk = std::find_if(categories.begin(), categories.end(),
                                   [](const QuickCategory& category) { return category.key == "junk"; });
    if (junk == categories.end() || extraBytes >= junk->allocated) {
        return std::nullopt;
    }
    return junk->allocated;
}

std::string junkCardText(std::uint64_t junkBytes) {
    return "Junk holds " + formatByteCount(junkBytes) + ". Review app caches for a larger cleanup.";
}

std::string_view policyExplanation(DuplicateSelectionPolicy policy) {
    switch (policy) {
    case DuplicateSelectionPolicy::bestName:
        return "Prefers names without copy suffixes, then the shortest path. Review unrelated names before "
               "cleaning.";
    case DuplicateSelectionPolicy::oldest:
        return "Keeps the copy with the earliest creation date.";
    case DuplicateSelectionPolicy::newest:
        return "Keeps the most recently modified copy.";
    case DuplicateSelectionPolicy::shortestPath:
        return "Keeps the copy with the shortest full path.";
    }
    return {};
}

std::string selectedLine(std::size_t selectedCopies, std::uint64_t selectedBytes) {
    return counted(selectedCopies, "copy", "copies") + " \u00B7 " + formatByteCount(selectedBytes) +
           " selected";
}

std::string captionText(const std::optional<std::string>& message) {
    return message ? *message : "One copy of every set always stays. Removed copies go to Trash.";
}

std::string moveButtonText(std::size_t selectedCopies) {
    return "Move " + counted(selectedCopies, "copy", "copies") + " to Trash";
}

bool isSkipped(const DuplicateGroup& group, const Selection& selected) {
    return std::none_of(group.files.begin(), group.files.end(),
                        [&](const DuplicateFile& file) { return selected.contains(file.path); });
}

bool namesDiffer(const DuplicateGroup& group) {
    if (group.files.size() < 2) {
        return false;
    }
    // Canonical equivalence is transitive, so comparing every name with the first is enough.
    const std::string_view first = group.files.front().name();
    return std::any_of(group.files.begin() + 1, group.files.end(), [&](const DuplicateFile& file) {
        const std::string_view name = file.name();
        return name != first && !text::canonicallyEqual(name, first);
    });
}

std::string_view setName(const DuplicateGroup& group, std::string_view fallback) {
    return group.files.empty() ? fallback : group.files.front().name();
}

std::uint64_t freedBytes(const DuplicateGroup& group) {
    return group.wastedBytes();
}

std::string copiesText(const DuplicateGroup& group) {
    return counted(group.files.size(), "copy", "copies");
}

std::string detailSubtitle(const DuplicateGroup& group) {
    return counted(group.files.size(), "identical copy", "identical copies") + " \u00B7 " +
           formatByteCount(group.size) + " each \u00B7 frees " + formatByteCount(freedBytes(group));
}

std::string_view skipButtonText(bool skipped) {
    return skipped ? "Include this set" : "Skip this set";
}

Badge badge(std::string_view fileName) {
    const std::string_view extension = paths::extension(fileName);
    const std::string upper =
        QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size())).toUpper().toStdString();
    Badge shown;
    if (upper.empty()) {
        shown.label = "FILE";
    } else {
        const auto characters = text::characters(upper);
        for (std::size_t i = 0; i < std::min<std::size_t>(4, characters.size()); ++i) {
            shown.label += characters[i];
        }
    }
    shown.tint = upper == "PDF" ? BadgeTint::pdf : upper == "MP3" ? BadgeTint::purple : BadgeTint::blue;
    return shown;
}

std::string folderText(const std::string& path, const std::string& home) {
    return WorkspaceStyle::shortPath(std::string{paths::deletingLastComponent(path)}, home);
}

std::optional<std::string> otherNamesText(const DuplicateFile& file, const std::string& home) {
    if (file.isOnlyName()) {
        return std::nullopt;
    }
    std::string text = "Other names: ";
    for (std::size_t i = 0; i < file.otherNames.size(); ++i) {
        text += (i == 0 ? "" : ", ") + WorkspaceStyle::shortPath(file.otherNames[i], home);
    }
    const std::uint64_t outside =
        file.linkCount > 1 + file.otherNames.size() ? file.linkCount - 1 - file.otherNames.size() : 0;
    if (outside > 0) {
        text += std::string{file.otherNames.empty() ? "" : " and "} + std::to_string(outside) +
                " outside the searched folders";
    }
    return text + " \u00B7 moving this copy frees nothing unless all its names go";
}

} // namespace sorvane::DuplicateFinderModel
