#pragma once
// Which risks moving one path to the Trash would carry: a protected system location, a symbolic link,
// an application or package bundle, a path gone from disk, an item the user may not move out of its
// folder. Reads the file system, changes nothing; callable from any thread.

#include <sorvane/core/CleanupCandidate.h>
#include <sorvane/core/DeleteRiskFinding.h>
#include <sorvane/core/NodeKind.h>

#include <array>
#include <string_view>
#include <vector>

namespace sorvane::DeleteRiskAnalyzer {

// Lower-cased extensions of folders the file manager shows as one document or bundle.
inline constexpr std::array<std::string_view, 7> packageExtensions{
    "bundle", "framework", "xcarchive", "playground", "pages", "numbers", "key"};

// The findings, in order: protected, then missing (which ends the list), link, bundle kind (folders
// only), not writable. At most one of each kind.
[[nodiscard]] std::vector<DeleteRiskFinding> risks(std::string_view path, NodeKind kind);
[[nodiscard]] std::vector<DeleteRiskFinding> risks(const CleanupCandidate& candidate);

} // namespace sorvane::DeleteRiskAnalyzer
