/*
 * Gives each cleanup rule an enumerator to compare by and, through a RawValues specialisation, the
 * text that stands for it.
 */
#pragma once
// The fixed identities of the cleanup rules: eight standard kinds of reclaimable space, then the
// developer ones.

#include <sorvane/core/RawValueEnum.h>

namespace sorvane {

enum class CleanupRuleID {
    // Has the value 0, so a value-initialised identity is this one; CleanupRule also names it as
    // its default id.
    trash,
    browserCaches,
    applicationCaches,
    temporaryFiles,
    diskImages,
    archives,
    downloads,
    logs,
    // The thirteen developer identities start here, at value 8, after the standard ones at 0 to 7.
    xcodeDerivedData,
    xcodeArchives,
    xcodeSimulators,
    dockerData,
    homebrewCache,
    nodePackageCaches,
    pythonPackageCaches,
    cargoCache,
    gradleCache,
    mavenCache,
    cocoapodsCache,
    flutterCache,
    androidStudioCache,
};

template <> struct RawValues<CleanupRuleID> {
    // Each text matches its enumerator's spelling, and the rows follow the enum's order. A new
    // identity needs a row here and a larger size: with 22 rows and size 21 this does not compile,
    // but size 22 with 21 rows does, and the last entry silently becomes trash with an empty text.
    static constexpr std::array<std::pair<CleanupRuleID, std::string_view>, 21> table{{
        {CleanupRuleID::trash, "trash"},
        {CleanupRuleID::browserCaches, "browserCaches"},
        {CleanupRuleID::applicationCaches, "applicationCaches"},
        {CleanupRuleID::temporaryFiles, "temporaryFiles"},
        {CleanupRuleID::diskImages, "diskImages"},
        {CleanupRuleID::archives, "archives"},
        {CleanupRuleID::downloads, "downloads"},
        {CleanupRuleID::logs, "logs"},
        {CleanupRuleID::xcodeDerivedData, "xcodeDerivedData"},
        {CleanupRuleID::xcodeArchives, "xcodeArchives"},
        {CleanupRuleID::xcodeSimulators, "xcodeSimulators"},
        {CleanupRuleID::dockerData, "dockerData"},
        {CleanupRuleID::homebrewCache, "homebrewCache"},
        {CleanupRuleID::nodePackageCaches, "nodePackageCaches"},
        {CleanupRuleID::pythonPackageCaches, "pythonPackageCaches"},
        {CleanupRuleID::cargoCache, "cargoCache"},
        {CleanupRuleID::gradleCache, "gradleCache"},
        {CleanupRuleID::mavenCache, "mavenCache"},
        {CleanupRuleID::cocoapodsCache, "cocoapodsCache"},
        {CleanupRuleID::flutterCache, "flutterCache"},
        {CleanupRuleID::androidStudioCache, "androidStudioCache"},
    }};
};

} // namespace sorvane
