#include "TestTrees.h"
#include <sorvane/core/CleanupEngine.h>

#include <gtest/gtest.h>

#include <optional>

namespace sorvane {
namespace {

using testtrees::fileNode;
using testtrees::folderNode;

const CleanupEngine& engine() {
    static const CleanupEngine standard{CleanupRule::defaults(), CleanupRule::developerDefaults()};
    return standard;
}

// The rule a lone node falls under, or none.
std::optional<CleanupRuleID> ruleOf(const TreeNode& node, DeveloperRules developer) {
    const auto found = engine().recommendations(node, developer);
    if (found.empty()) {
        return std::nullopt;
    }
    EXPECT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].itemCount(), 1U);
    return found[0].id();
}

TEST(CleanupEngine, ClassifiesByPathAndExtension) {
    constexpr auto off = DeveloperRules::excluded;
    constexpr auto on = DeveloperRules::included;
    struct Case {
        const char* path;
        DeveloperRules developer;
        std::optional<CleanupRuleID> expected;
    };
    const Case cases[] = {
        {"/Users/u/.Trash/old.txt", off, CleanupRuleID::trash},
        {"/Volumes/Disk/.Trashes/501", off, CleanupRuleID::trash},
        {"/Users/u/Library/Caches/Firefox", off, CleanupRuleID::browserCaches},
        {"/Users/u/Library/Caches/Google/Chrome", off, CleanupRuleID::browserCaches},
        // The browser test needs "google/chrome" in the candidate's own path.
        {"/Users/u/Library/Caches/Google", on, CleanupRuleID::applicationCaches},
        {"/Users/u/Library/Caches/Google/AndroidStudio2024.1", on, CleanupRuleID::androidStudioCache},
        {"/Users/u/Library/Caches/Google/AndroidStudio2024.1", off, CleanupRuleID::applicationCaches},
        {"/Users/u/Library/Caches/Homebrew", on, CleanupRuleID::homebrewCache},
        {"/Users/u/Library/Caches/Homebrew", off, CleanupRuleID::applicationCaches},
        // A developer folder pattern ends at a component boundary.
        {"/Users/u/Library/Caches/pipenv", on, CleanupRuleID::applicationCaches},
        {"/Users/u/Library/Caches/pip/wheels", on, CleanupRuleID::pythonPackageCaches},
        {"/Users/u/.npm", on, CleanupRuleID::nodePackageCaches},
        {"/Users/u/.npmrc", on, std::nullopt},
        {"/data/docker.raw", on, CleanupRuleID::dockerData},
        {"/data/docker.raw/inner", on, std::nullopt},
        {"/Users/u/.docker/config", on, CleanupRuleID::dockerData},
        {"/private/tmp/x", off, CleanupRuleID::temporaryFiles},
        {"/Users/u/work/session.TMP", off, CleanupRuleID::temporaryFiles},
        {"/Users/u/Downloads/setup.dmg", off, CleanupRuleID::diskImages},
        {"/Users/u/Downloads/photos.zip", off, CleanupRuleID::archives},
        {"/Users/u/Downloads/notes.txt", off, CleanupRuleID::downloads},
        {"/Users/u/Library/Application Support/VM/disk.img", off, std::nullopt},
        // An internal image still falls through to the later tests.
        {"/Users/u/Downloads/Library/Containers/x.iso", off, CleanupRuleID::downloads},
        {"/Users/u/Projects/report.tar.gz", off, CleanupRuleID::archives},
        {"/Users/u/Desktop/x.sparsebundle", off, CleanupRuleID::diskImages},
        {"/Users/u/Library/Developer/Xcode/DerivedData", on, CleanupRuleID::xcodeDerivedData},
        {"/Users/u/Library/Developer/Xcode/DerivedData", off, std::nullopt},
        {"/Users/u/LIBRARY/Logs/X", off, CleanupRuleID::logs},
        {"/var/log/syslog", off, CleanupRuleID::logs},
        {"/Users/u/app.LOG", off, CleanupRuleID::logs},
        // Full Unicode lower-casing: the non-ASCII path takes the ICU route.
        {"/Users/\u00dcLLA/LIBRARY/CACHES/\u00c9T\u00c9", off, CleanupRuleID::applicationCaches},
        {"/Users/u/Documents/letter.txt", off, std::nullopt},
        {"/Users/u/.zip", off, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ruleOf(fileNode(c.path), c.developer), c.expected)
            << c.path << (c.developer == on ? " (developer)" : "");
    }
}

TEST(CleanupEngine, MarkerFoldersAreEnteredAndMatchesTakenWhole) {
    // Scanning the Trash itself: each entry is a candidate, the Trash folder is not.
    const TreeNode trash = folderNode(
        "/Users/u/.Trash", {fileNode("/Users/u/.Trash/a", 5),
                            folderNode("/Users/u/.Trash/b", {fileNode("/Users/u/.Trash/b/c", 7)})});
    const auto found = engine().recommendations(trash, DeveloperRules::excluded);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].id(), CleanupRuleID::trash);
    ASSERT_EQ(found[0].itemCount(), 2U);
    EXPECT_EQ(found[0].candidates()[0].path, "/Users/u/.Trash/b");
    EXPECT_EQ(found[0].candidates()[0].kind, NodeKind::dir);
    EXPECT_EQ(found[0].candidates()[1].path, "/Users/u/.Trash/a");
    EXPECT_EQ(found[0].reclaimableSize(), 12U);

    // A matching root is the only candidate.
    const TreeNode caches =
        folderNode("/Users/u/Library/Caches/App", {fileNode("/Users/u/Library/Caches/App/x.log")});
    const auto whole = engine().recommendations(caches, DeveloperRules::excluded);
    ASSERT_EQ(whole.size(), 1U);
    EXPECT_EQ(whole[0].candidates().front().path, "/Users/u/Library/Caches/App");
}

TEST(CleanupEngine, DeveloperRulesDecideWhetherTheWalkEntersAFolder) {
    const std::string derived = "/Users/u/Library/Developer/Xcode/DerivedData";
    const TreeNode root =
        folderNode(derived, {fileNode(derived + "/build.log", 3), fileNode(derived + "/a.zip", 4),
                             fileNode(derived + "/index.db", 100)});
    const auto developer = engine().recommendations(root, DeveloperRules::included);
    ASSERT_EQ(developer.size(), 1U);
    EXPECT_EQ(developer[0].id(), CleanupRuleID::xcodeDerivedData);
    EXPECT_EQ(developer[0].reclaimableSize(), 107U);

    const auto standard = engine().recommendations(root, DeveloperRules::excluded);
    ASSERT_EQ(standard.size(), 2U);
    EXPECT_EQ(standard[0].id(), CleanupRuleID::archives);
    EXPECT_EQ(standard[1].id(), CleanupRuleID::logs);
}

TEST(CleanupEngine, OrdersRecommendationsBySizeThenTitleAndCandidatesBySizeThenPath) {
    const TreeNode root = folderNode("/Users/u/stuff", {
                                                           fileNode("/Users/u/stuff/b.log", 5),
                                                           fileNode("/Users/u/stuff/a.log", 5),
                                                           fileNode("/Users/u/stuff/c.zip", 10),
                                                           fileNode("/Users/u/stuff/keep.txt", 50),
                                                           fileNode("/Users/u/stuff/big.tmp", 11),
                                                       });
    const auto found = engine().recommendations(root, DeveloperRules::excluded);
    ASSERT_EQ(found.size(), 3U);
    EXPECT_EQ(found[0].rule().title, "Temporary Files");
    EXPECT_EQ(found[1].rule().title, "Archives"); // 10 bytes, before "Log Files" of equal size
    EXPECT_EQ(found[2].rule().title, "Log Files");
    EXPECT_EQ(found[2].candidates()[0].path, "/Users/u/stuff/a.log");
    EXPECT_EQ(found[2].candidates()[1].path, "/Users/u/stuff/b.log");
    EXPECT_EQ(found[2].reclaimableAllocated(), 10U);
}

TEST(CleanupEngine, NothingMatchingGivesNoRecommendation) {
    const TreeNode root = folderNode("/Users/u/Documents", {fileNode("/Users/u/Documents/a.txt")});
    EXPECT_TRUE(engine().recommendations(root, DeveloperRules::included).empty());
    ScanResult result;
    result.root = root;
    EXPECT_TRUE(engine().recommendations(result, DeveloperRules::included).empty());
}

TEST(CleanupEngine, CandidateKeepsTheNodesOwnPathAndFields) {
    TreeNode node = fileNode("/Users/U/Library/Logs/Crash.LOG", 9);
    node.allocated = 4096;
    node.category = FileCategory::data;
    const auto found = engine().recommendations(node, DeveloperRules::excluded);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].candidates()[0], (CleanupCandidate{"/Users/U/Library/Logs/Crash.LOG", "Crash.LOG", 9,
                                                          4096, FileCategory::data, NodeKind::file}));
}

// The node a scan gathers a folder's small entries into: it carries the folder's own path.
TreeNode smallerItemsOf(const std::string& folder, std::uint64_t size) {
    TreeNode node = fileNode(folder, size);
    node.name = "Smaller items";
    node.isAggregate = true;
    node.itemCount = 40;
    return node;
}

TEST(CleanupEngine, AGatheredNodeIsNeverACandidate) {
    // Shown on its own (a chart's focus), the node's path alone would make the whole folder a
    // Downloads candidate.
    const TreeNode gathered = smallerItemsOf("/home/u/Downloads/old", 3'000'000);
    EXPECT_TRUE(engine().recommendations(gathered, DeveloperRules::included).empty());
    EXPECT_TRUE(CleanupCandidate::of(gathered).isAggregate);
    EXPECT_FALSE(CleanupCandidate::of(fileNode("/home/u/Downloads/old/a.iso")).isAggregate);
}

TEST(CleanupEngine, WalksVeryDeepTreesWithoutRecursion) {
    TreeNode node = fileNode("/deep/leaf.log", 1);
    for (int level = 0; level < 20000; ++level) {
        node = folderNode("/deep", {std::move(node)});
    }
    const auto found = engine().recommendations(node, DeveloperRules::included);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].id(), CleanupRuleID::logs);
}

} // namespace
} // namespace sorvane
