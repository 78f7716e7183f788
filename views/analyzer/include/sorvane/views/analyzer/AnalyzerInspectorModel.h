#pragma once
// What the Analyzer's inspector says and offers for an item: its advice by kind, the allocated bytes of
// the app-data kinds, the folder it reveals and its one primary action. Plain functions, no Qt.

#include <sorvane/views/analyzer/AnalyzerItem.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::AnalyzerInspectorModel {

// Docker and Android data is cleaned up inside its own application.
[[nodiscard]] bool isAppData(AnalyzerItem::Kind kind);
[[nodiscard]] std::string_view guidanceHeading(AnalyzerItem::Kind kind);
[[nodiscard]] std::string_view advice(AnalyzerItem::Kind kind);
[[nodiscard]] std::string_view sectionLabel(AnalyzerItem::Kind kind);
// The sum of the files' allocated bytes, saturating (only corrupt data reaches the limit).
[[nodiscard]] std::uint64_t allocatedSum(const std::vector<FileEntry>& files);
// The item's first file, or the scanned folder for an item without files.
[[nodiscard]] std::string revealPath(const AnalyzerItem& item, const std::string& rootPath);

// The button beside "Show in File Manager": the first case that applies.
enum class PrimaryAction {
    browseFolders,     // the remainder: its bytes are only in the folder tree
    openDockerDesktop, // the Docker disk, with Docker Desktop installed
    preview,           // any item with a file
    none,
};
[[nodiscard]] PrimaryAction primaryAction(const AnalyzerItem& item, bool dockerDesktopFound);

// Where Docker Desktop is looked for on Linux, in order: its desktop entry in the XDG application
// folders (the user's first), then its installation folder.
[[nodiscard]] std::vector<std::string> dockerDesktopCandidates(const std::string& dataHome,
                                                               const std::vector<std::string>& dataDirs);
// The first candidate that exists.
[[nodiscard]] std::optional<std::string> firstExisting(const std::vector<std::string>& candidates,
                                                       const std::function<bool(const std::string&)>& exists);

} // namespace sorvane::AnalyzerInspectorModel
