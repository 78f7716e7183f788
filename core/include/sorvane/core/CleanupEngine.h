#pragma once
// Turns a scanned tree into cleanup recommendations: each node is classified by its path and
// extension, a matching node is taken whole, and each rule that found something gives one
// recommendation, largest first. Touches no file and keeps no state.

#include <sorvane/core/CleanupRecommendation.h>
#include <sorvane/core/CleanupRule.h>
#include <sorvane/core/ScanResult.h>
#include <sorvane/core/TreeNode.h>

#include <string>
#include <vector>

namespace sorvane {

// Whether the developer rules take part. Included, they are tested before the standard rules, so a
// developer cache inside Library/Caches becomes a developer candidate instead of an application cache.
enum class DeveloperRules { excluded, included };

// The system's own temporary folders, whose entries are temporary files.
inline const std::vector<std::string> systemTemporaryFolders{"/tmp", "/var/tmp"};

struct CleanupEngine {
    std::vector<CleanupRule> standardRules;
    std::vector<CleanupRule> developerRules;
    // Standardized absolute paths; the user's own ($TMPDIR) is added by whoever builds the engine.
    std::vector<std::string> temporaryFolders;

    CleanupEngine(std::vector<CleanupRule> rules, std::vector<CleanupRule> developerRules,
                  std::vector<std::string> temporaryFolders = systemTemporaryFolders)
        : standardRules(std::move(rules))
        , developerRules(std::move(developerRules))
        , temporaryFolders(std::move(temporaryFolders)) {}

    // The recommendations for the tree under `root`, the root itself classified first.
    [[nodiscard]] std::vector<CleanupRecommendation> recommendations(const TreeNode& root,
                                                                     DeveloperRules developer) const;
    [[nodiscard]] std::vector<CleanupRecommendation> recommendations(const ScanResult& result,
                                                                     DeveloperRules developer) const;
};

} // namespace sorvane
