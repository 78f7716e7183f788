/*
 * Supplies the built-in cleanup rules as two tables, one general and one for developer tools, and
 * the advice that goes with each rule. The tables are filled through two small builders that
 * differ only in the developer flag they set. A rule stores its title, explanation and risk level,
 * but its advice is looked up from the id on each call, so a new id needs both a table entry and a
 * case in the switch. The hash covers the stored fields and leaves the advice out, since the id
 * alone determines it.
 */
#include <sorvane/core/CleanupRule.h>
#include <sorvane/core/HashCombine.h>

namespace sorvane {
namespace {

// Takes both strings by value and moves them on, so the text built from a table's literal ends up
// in the rule without a second copy at this step.
CleanupRule standardRule(CleanupRuleID id, std::string title, CleanupRiskLevel risk,
                         std::string explanation) {
    // The risk comes third in the parameters but fourth here, after both texts. Title and
    // explanation have the same type, so swapping them would still compile and put the long text
    // where the title belongs.
    return CleanupRule{id, std::move(title), std::move(explanation), risk, false};
}

// Differs from `standardRule` only in the flag. A rule's flag matches the table it sits in because
// each table uses one builder throughout; the other builder would compile there too and mislabel
// the rule.
CleanupRule developerRule(CleanupRuleID id, std::string title, CleanupRiskLevel risk,
                          std::string explanation) {
    return CleanupRule{id, std::move(title), std::move(explanation), risk, true};
}

} // namespace

// The result views a string literal, which lives as long as the program, so it stays valid after
// the rule is destroyed. Nothing is allocated, which lets the method be `noexcept`. Only `id` is
// consulted: changing a rule's title, risk level or developer flag leaves its advice as it was.
std::string_view CleanupRule::recommendedAction() const noexcept {
    // There is no `default` label, so a compiler that warns about unhandled enumerators can point
    // out an id added without advice. The 21 cases match the 8 general and 13 developer rules in
    // the tables below.
    switch (id) {
    case CleanupRuleID::trash:
        return "Review Trash contents, then empty Trash only if nothing needs to be restored.";
    case CleanupRuleID::browserCaches:
        return "Safe to consider after closing browsers; browsers will rebuild cache data.";
    case CleanupRuleID::applicationCaches:
        return "Review large app cache folders first. Close the app before removing cache files.";
    case CleanupRuleID::temporaryFiles:
        return "Review and remove only stale temporary files from apps that are not running.";
    case CleanupRuleID::diskImages:
        return "Remove only standalone installers you already used. Keep VM, simulator, and app data images.";
    case CleanupRuleID::archives:
        return "Remove archives only after confirming the extracted or source copy is available elsewhere.";
    case CleanupRuleID::downloads:
        return "Manually review Downloads; this folder often contains user documents.";
    case CleanupRuleID::logs:
        return "Usually safe after exporting anything needed for debugging.";
    case CleanupRuleID::xcodeDerivedData:
        return "Safe to consider when Xcode is closed; Xcode will rebuild indexes and build products.";
    case CleanupRuleID::xcodeArchives:
        return "Keep archives needed for releases, crash symbolication, or App Store records.";
    case CleanupRuleID::xcodeSimulators:
        return "Review simulator devices before cleanup; they can contain app state and test data.";
    case CleanupRuleID::dockerData:
        return "Review carefully. Docker volumes may contain local databases or project state.";
    case CleanupRuleID::homebrewCache:
        return "Usually safe to clear; Homebrew can download bottles again.";
    case CleanupRuleID::nodePackageCaches:
        return "Usually safe to clear; package installs may be slower next time.";
    case CleanupRuleID::pythonPackageCaches:
        return "Usually safe to clear; dependency installs may download packages again.";
    case CleanupRuleID::cargoCache:
        return "Review before clearing if you rely on offline Rust builds.";
    case CleanupRuleID::gradleCache:
        return "Usually rebuildable, but Android/JVM builds may be slower afterward.";
    case CleanupRuleID::mavenCache:
        return "Review before clearing if offline Maven builds matter.";
    case CleanupRuleID::cocoapodsCache:
        return "Usually rebuildable with pod install, but project setup may take longer.";
    case CleanupRuleID::flutterCache:
        return "Usually rebuildable; Flutter builds may fetch artifacts again.";
    case CleanupRuleID::androidStudioCache:
        return "Review emulator and SDK data carefully; caches are safer than system images.";
    }
    // Reached only when `id` holds a value outside the cases above, for instance one cast from an
    // integer. The caller then gets an empty view, so it must not assume there is text to show.
    return {};
}

// Returns the 8 general rules, from Trash to Log Files, in the order written. The caller receives
// its own vector and may sort, filter or edit it without affecting later calls.
std::vector<CleanupRule> CleanupRule::defaults() {
    // Built once, on the first call; the language makes that initialization thread-safe. If an
    // allocation throws while the table is being built, the next call tries again.
    static const std::vector<CleanupRule> table{
        standardRule(CleanupRuleID::trash, "Trash", CleanupRiskLevel::low,
                     "Items already moved to Trash and usually safe to review for removal."),
        standardRule(CleanupRuleID::browserCaches, "Browser Caches", CleanupRiskLevel::low,
                     "Cached browser data that can usually be rebuilt by the browser."),
        standardRule(CleanupRuleID::applicationCaches, "Application Caches", CleanupRiskLevel::medium,
                     "Cached application data. Apps may recreate it after launch."),
        standardRule(CleanupRuleID::temporaryFiles, "Temporary Files", CleanupRiskLevel::medium,
                     "Temporary folders and files that are commonly safe after apps stop using them."),
        standardRule(
            CleanupRuleID::diskImages, "Disk Images", CleanupRiskLevel::low,
            "Standalone installer images such as DMG, ISO, and IMG files. Internal VM or simulator images "
            "are excluded."),
        standardRule(CleanupRuleID::archives, "Archives", CleanupRiskLevel::medium,
                     "Compressed archives that may be redundant after extraction."),
        standardRule(
            CleanupRuleID::downloads, "Downloads", CleanupRiskLevel::high,
            "Files in Downloads. Review before removal because this folder often contains user documents."),
        standardRule(CleanupRuleID::logs, "Log Files", CleanupRiskLevel::low,
                     "Diagnostic logs that are useful for debugging but can grow over time."),
    };
    // The table is const, so this copies every rule with its strings. Code that needs the rules
    // repeatedly should keep the result instead of calling again in a loop.
    return table;
}

// Works like `defaults()` for the 13 developer-tool rules. The two lists share no id, so joining
// them gives 21 distinct rules, and `isDeveloper` still tells the two groups apart afterwards.
std::vector<CleanupRule> CleanupRule::developerDefaults() {
    static const std::vector<CleanupRule> table{
        developerRule(CleanupRuleID::xcodeDerivedData, "Xcode DerivedData", CleanupRiskLevel::low,
                      "Build intermediates and indexes generated by Xcode. They are usually rebuildable, but "
                      "removing them can slow the next build."),
        developerRule(
            CleanupRuleID::xcodeArchives, "Xcode Archives", CleanupRiskLevel::high,
            "Archived app builds used for distribution and symbolication. Review before removal if you "
            "may need old releases."),
        developerRule(
            CleanupRuleID::xcodeSimulators, "Xcode Simulators", CleanupRiskLevel::high,
            "Simulator device data can be large and may include app containers or test state. Review "
            "device contents before cleanup."),
        developerRule(
            CleanupRuleID::dockerData, "Docker Data", CleanupRiskLevel::high,
            "Docker disk images, container data, volumes, and build cache can be large. Removing volumes "
            "may delete local databases."),
        developerRule(
            CleanupRuleID::homebrewCache, "Homebrew Cache", CleanupRiskLevel::low,
            "Downloaded Homebrew bottles and source archives. Homebrew can usually download them again."),
        developerRule(
            CleanupRuleID::nodePackageCaches, "Node Package Caches", CleanupRiskLevel::medium,
            "npm, pnpm, and Yarn package caches or stores. They are usually rebuildable but may make future "
            "installs slower."),
        developerRule(CleanupRuleID::pythonPackageCaches, "Python Package Caches", CleanupRiskLevel::medium,
                      "pip and Poetry caches. They are usually rebuildable by reinstalling dependencies."),
        developerRule(
            CleanupRuleID::cargoCache, "Cargo Cache", CleanupRiskLevel::medium,
            "Cargo registry and git dependency cache. Rust builds can fetch these dependencies again."),
        developerRule(
            CleanupRuleID::gradleCache, "Gradle Cache", CleanupRiskLevel::medium,
            "Gradle dependency and build caches. They are rebuildable, but the next Android or JVM build "
            "may take longer."),
        developerRule(
            CleanupRuleID::mavenCache, "Maven Repository Cache", CleanupRiskLevel::medium,
            "Local Maven dependencies under .m2. They are usually downloadable again, but offline builds "
            "may depend on them."),
        developerRule(
            CleanupRuleID::cocoapodsCache, "CocoaPods Cache", CleanupRiskLevel::medium,
            "CocoaPods downloaded pods and specs cache. Projects can usually restore these with pod "
            "install."),
        developerRule(
            CleanupRuleID::flutterCache, "Flutter Cache", CleanupRiskLevel::medium,
            "Flutter and Dart package caches. They are rebuildable, but the next Flutter build may fetch "
            "artifacts again."),
        developerRule(
            CleanupRuleID::androidStudioCache, "Android Studio Cache", CleanupRiskLevel::medium,
            "Android Studio and Android build caches. They are rebuildable, but can affect local IDE "
            "indexes and build speed."),
    };
    return table;
}

} // namespace sorvane

// Two rules that agree in all five stored fields get the same hash. A field added to the rule and
// to its equality should be considered here too; hashing one that equality ignores would let equal
// rules hash differently and break lookups in unordered containers.
std::size_t std::hash<sorvane::CleanupRule>::operator()(const sorvane::CleanupRule& rule) const {
    using namespace sorvane;
    std::size_t seed = 0;
    hashField(seed, rawValue(rule.id));
    hashField(seed, rule.title);
    hashField(seed, rule.explanation);
    hashField(seed, rawValue(rule.riskLevel));
    hashField(seed, rule.isDeveloper);
    return seed;
}
