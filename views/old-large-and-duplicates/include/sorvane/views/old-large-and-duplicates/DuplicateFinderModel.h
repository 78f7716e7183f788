#pragma once
// What the Duplicates screen computes from the store before it draws: which state shows, the texts of
// the header, the progress and the summary, each set's row values and badge, the cleanup bar's figures. Plain
// functions, no widgets.
//
// Freed figures count only bytes that really go: a copy whose file keeps other names (hard links)
// frees nothing unless all of them go too.

#include <sorvane/services/DuplicateScanProgress.h>
#include <sorvane/services/DuplicateScanResult.h>
#include <sorvane/services/DuplicateSelectionPolicy.h>
#include <sorvane/services/QuickCategory.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace sorvane::DuplicateFinderModel {

using Selection = std::unordered_set<std::string>;

// The content the screen shows, by precedence: a running search, sets, an empty result, else the start.
enum class Content { searching, sets, noDuplicates, noResult };
[[nodiscard]] Content content(const std::optional<DuplicateScanProgress>& progress,
                              const std::optional<DuplicateScanResult>& result);

// The header's subtitle; roots inside `home` are shown with "~".
[[nodiscard]] std::string subtitle(const std::optional<DuplicateScanResult>& result, const std::string& home);

// The searching state's texts.
[[nodiscard]] std::string phaseTitle(DuplicateScanPhase phase);
// Whether the determinate bar of hashed files shows (else only the count of inspected files).
[[nodiscard]] bool showsHashProgress(const DuplicateScanProgress& progress);
[[nodiscard]] std::string progressCountText(const DuplicateScanProgress& progress);

// The start state's texts.
[[nodiscard]] std::string startTitle(const std::optional<std::string>& error);
[[nodiscard]] std::string startMessage(const std::optional<std::string>& error);
struct Preset {
    std::string name;
    std::string path;
    friend bool operator==(const Preset&, const Preset&) = default;
};
// The preset folders, in the order the tiles show them: the user folders of `home` as
// `configFolder`/user-dirs.dirs names them (platform::UserDirs), each titled by its kind.
[[nodiscard]] std::vector<Preset> presets(const std::string& home, const std::string& configFolder);

// The no-duplicates description: the report of this screen's own last move, else the fixed text.
[[nodiscard]] std::string noDuplicatesDescription(const std::optional<std::string>& ownReport);

// The index of the set the detail shows: the one whose id is `chosenID`, else the first; none for a
// result without sets.
[[nodiscard]] std::optional<std::size_t> selectedGroupIndex(const std::optional<DuplicateScanResult>& result,
                                                            const std::optional<std::string>& chosenID);

// The summary card.
[[nodiscard]] std::int64_t extraCopies(const DuplicateScanResult& result);
[[nodiscard]] std::string extraCopiesLine(const DuplicateScanResult& result);
// The junk card's bytes: what the first "junk" category takes on disk, only when it exceeds
// `extraBytes` (what moving the copies frees).
[[nodiscard]] std::optional<std::uint64_t> junkCardBytes(const std::vector<QuickCategory>& categories,
                                                         std::uint64_t extraBytes);
[[nodiscard]] std::string junkCardText(std::uint64_t junkBytes);
[[nodiscard]] std::string_view policyExplanation(DuplicateSelectionPolicy policy);

// The cleanup bar.
[[nodiscard]] std::string selectedLine(std::size_t selectedCopies, std::uint64_t selectedBytes);
[[nodiscard]] std::string captionText(const std::optional<std::string>& message);
[[nodiscard]] std::string moveButtonText(std::size_t selectedCopies);
inline constexpr std::string_view confirmationTitle = "Move selected duplicates to Trash?";
inline constexpr std::string_view confirmationMessage =
    "One copy of each set stays. Removed copies remain recoverable in Trash.";

// A set's values, shared by its row and the detail.
// True when no file of the set, the keeper included, is selected (or the set is empty).
[[nodiscard]] bool isSkipped(const DuplicateGroup& group, const Selection& selected);
// True when the files carry more than one name (case-sensitive, canonically equivalent forms equal).
[[nodiscard]] bool namesDiffer(const DuplicateGroup& group);
// The name of the first file in stored order, or `fallback` for an empty set.
[[nodiscard]] std::string_view setName(const DuplicateGroup& group, std::string_view fallback);
inline constexpr std::string_view listFallbackName = "Duplicate files";
inline constexpr std::string_view detailFallbackName = "Duplicate set";
// The bytes keeping the keeper and moving every other copy frees.
[[nodiscard]] std::uint64_t freedBytes(const DuplicateGroup& group);
[[nodiscard]] std::string copiesText(const DuplicateGroup& group);
[[nodiscard]] std::string detailSubtitle(const DuplicateGroup& group);
[[nodiscard]] std::string_view skipButtonText(bool skipped);

// The file-type badge of a name.
enum class BadgeTint { blue, purple, pdf };
struct Badge {
    std::string label;
    BadgeTint tint = BadgeTint::blue;
    friend bool operator==(const Badge&, const Badge&) = default;
};
[[nodiscard]] Badge badge(std::string_view fileName);

// A copy's row.
// The folder holding the file, in its short form.
[[nodiscard]] std::string folderText(const std::string& path, const std::string& home);
// The file's other names, when it has some: those inside the searched folders in their short form, and
// how many lie outside them. None for a file with one name.
[[nodiscard]] std::optional<std::string> otherNamesText(const DuplicateFile& file, const std::string& home);

} // namespace sorvane::DuplicateFinderModel
