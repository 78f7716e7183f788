#include "TestTrees.h"
#include <sorvane/core/CleanupEngine.h>

#include <gtest/gtest.h>

#include <optional>
#include <span>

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

constexpr auto off = DeveloperRules::excluded;
constexpr auto on = DeveloperRules::included;

// A lone node at `path` and the rule it must fall under, or none.
struct RuleCase {
    const char* path;
    DeveloperRules developer;
    std::optional<CleanupRuleID> expected;
};

void expectRules(std::span<const RuleCase> cases) {
    for (const RuleCase& c : cases) {
        EXPECT_EQ(ruleOf(fileNode(c.path), c.developer), c.expected)
            << c.path << (c.developer == on ? " (developer)" : "");
    }
}

TEST(CleanupEngine, ClassifiesByPathAndExtension) {
    const RuleCase cases[] = {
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
    expectRules(cases);
}

// The Linux counterparts of the macOS places, with the neighbours they must not take.
TEST(CleanupEngine, RecognisesTheLinuxPlaces) {
    const RuleCase cases[] = {
        {"/home/u/.local/share/Trash/files/old.txt", off, CleanupRuleID::trash},
        {"/home/u/.local/share/Trash/info/old.txt.trashinfo", off, std::nullopt},
        {"/media/u/Stick/.Trash-1000/files/old", off, CleanupRuleID::trash},
        {"/media/u/Stick/.Trash-1000/info/old.trashinfo", off, std::nullopt},
        {"/media/u/Stick/.Trash-/files/old", off, std::nullopt},
        {"/home/u/.cache/mozilla", off, CleanupRuleID::browserCaches},
        {"/home/u/.cache/google-chrome", off, CleanupRuleID::browserCaches},
        {"/home/u/.cache/chromium", off, CleanupRuleID::browserCaches},
        {"/home/u/.cache/BraveSoftware", off, CleanupRuleID::browserCaches},
        {"/home/u/.cache/microsoft-edge", off, CleanupRuleID::browserCaches},
        {"/home/u/.cache/thumbnails", off, CleanupRuleID::applicationCaches},
        {"/home/u/.cache/go-build", on, CleanupRuleID::applicationCaches},
        {"/home/u/.cache/pip", on, CleanupRuleID::pythonPackageCaches},
        {"/home/u/.cache/pip", off, CleanupRuleID::applicationCaches},
        {"/home/u/.cache/pypoetry", on, CleanupRuleID::pythonPackageCaches},
        {"/home/u/.cache/yarn", on, CleanupRuleID::nodePackageCaches},
        {"/home/u/.cache/pnpm", on, CleanupRuleID::nodePackageCaches},
        {"/home/u/.yarn/berry/cache", on, CleanupRuleID::nodePackageCaches},
        {"/home/u/.npm/_cacache", on, CleanupRuleID::nodePackageCaches},
        {"/home/u/.cache/Homebrew", on, CleanupRuleID::homebrewCache},
        {"/home/u/.cargo/registry/cache", on, CleanupRuleID::cargoCache},
        {"/home/u/.cargo/bin", on, std::nullopt},
        {"/home/u/.gradle/caches", on, CleanupRuleID::gradleCache},
        {"/home/u/.m2/repository", on, CleanupRuleID::mavenCache},
        {"/home/u/.local/share/docker", on, CleanupRuleID::dockerData},
        {"/home/u/.cache/Google/AndroidStudio2024.1", on, CleanupRuleID::androidStudioCache},
        {"/home/u/Android/Sdk/system-images", on, CleanupRuleID::androidStudioCache},
        {"/home/u/Android/Sdk/emulator", on, CleanupRuleID::androidStudioCache},
        {"/home/u/Android/Sdk/platform-tools", on, std::nullopt},
        // Application state is not a log; its log files and log folders are.
        {"/home/u/.local/state/wireplumber", off, std::nullopt},
        {"/home/u/.local/state/nvim/shada", off, std::nullopt},
        {"/home/u/.local/state/app/logs", off, CleanupRuleID::logs},
        {"/home/u/.local/state/app/log/today", off, CleanupRuleID::logs},
        {"/home/u/.local/state/app/catalog", off, std::nullopt},
        {"/home/u/.local/state/app/session.log", off, CleanupRuleID::logs},
        {"/home/u/.local/state/app/session.log.3", off, CleanupRuleID::logs},
        {"/home/u/projects/logs/readme.txt", off, std::nullopt},
        {"/var/log/syslog.1", off, CleanupRuleID::logs},
        // Images: standalone on a mounted disk, internal among application data.
        {"/media/u/Stick/debian.iso", off, CleanupRuleID::diskImages},
        {"/mnt/backup/disk.img", off, CleanupRuleID::diskImages},
        {"/home/u/Downloads/.local/share/gnome-boxes/disk.img", off, CleanupRuleID::downloads},
        {"/home/u/Documents/VirtualBox VMs/x.img", off, std::nullopt},
        {"/home/u/Downloads/ubuntu.iso", off, CleanupRuleID::diskImages},
    };
    expectRules(cases);
}

TEST(CleanupEngine, LinuxMarkerFoldersAreEnteredAndMatchesTakenWhole) {
    // The XDG Trash: its items are candidates, its own folders are not.
    const std::string trash = "/home/u/.local/share/Trash";
    const TreeNode trashRoot = folderNode(
        trash,
        {folderNode(trash + "/files", {fileNode(trash + "/files/a", 5), fileNode(trash + "/files/b", 7)}),
         folderNode(trash + "/info", {fileNode(trash + "/info/a.trashinfo", 1)})});
    const auto trashed = engine().recommendations(trashRoot, DeveloperRules::excluded);
    ASSERT_EQ(trashed.size(), 1U);
    EXPECT_EQ(trashed[0].id(), CleanupRuleID::trash);
    EXPECT_EQ(trashed[0].itemCount(), 2U);

    // The state folder: only the log folder and the log file, never the state around them.
    const std::string state = "/home/u/.local/state";
    const TreeNode stateRoot = folderNode(
        state,
        {folderNode(state + "/app", {folderNode(state + "/app/logs", {fileNode(state + "/app/logs/x", 9)}),
                                     fileNode(state + "/app/history", 50)}),
         fileNode(state + "/lesshst", 3), fileNode(state + "/old.log.gz", 4),
         fileNode(state + "/run.log", 2)});
    const auto found = engine().recommendations(stateRoot, DeveloperRules::excluded);
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(found[0].id(), CleanupRuleID::logs);
    ASSERT_EQ(found[0].itemCount(), 2U);
    EXPECT_EQ(found[0].candidates()[0].path, state + "/app/logs");
    EXPECT_EQ(found[0].candidates()[1].path, state + "/run.log");
    EXPECT_EQ(found[1].id(), CleanupRuleID::archives); // a compressed log is an archive first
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

TEST(CleanupEngine, CandidateKeepsTheNodesOwnPathFieldsAndWhatTheScanRead) {
    TreeNode node = fileNode("/Users/U/Library/Logs/Crash.LOG", 9, 1234);
    node.allocated = 4096;
    node.category = FileCategory::data;
    node.mode = 0100644;
    const auto found = engine().recommendations(node, DeveloperRules::excluded);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].candidates()[0],
              (CleanupCandidate{"/Users/U/Library/Logs/Crash.LOG", "Crash.LOG", 9, 4096, FileCategory::data,
                                NodeKind::file, false, ScannedState{0100644, false, 9, 1234}}));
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

// The rule found for `entry`, alone in the scanned folder `scanned`.
std::optional<CleanupRuleID> ruleOfEntry(const CleanupEngine& engine, const std::string& scanned,
                                         const std::string& entry) {
    const auto found =
        engine.recommendations(folderNode(scanned, {fileNode(entry, 10)}), DeveloperRules::excluded);
    if (found.empty()) {
        return std::nullopt;
    }
    EXPECT_EQ(found[0].candidates().front().path, entry);
    return found[0].id();
}

TEST(CleanupEngine, TemporaryFilesAreTheEntriesOfTheTemporaryFolders) {
    const CleanupEngine withOwnFolder{CleanupRule::defaults(),
                                      CleanupRule::developerDefaults(),
                                      {"/tmp", "/var/tmp", "/home/u/.local/tmp"}};
    struct Case {
        const char* scanned;
        const char* entry;
        std::optional<CleanupRuleID> expected;
    };
    const Case cases[] = {
        {"/tmp", "/tmp/session-1", CleanupRuleID::temporaryFiles},
        {"/var/tmp", "/var/tmp/build", CleanupRuleID::temporaryFiles},
        {"/home/u/.local/tmp", "/home/u/.local/tmp/x", CleanupRuleID::temporaryFiles}, // $TMPDIR
        {"/var", "/var/tmp", std::nullopt}, // the folder itself is not one of its entries
        // Folders merely named like a temporary folder.
        {"/home/u/work/tmp", "/home/u/work/tmp/project", std::nullopt},
        {"/home/u/tmp", "/home/u/tmp/a", std::nullopt},
        {"/private/tmp", "/private/tmp/x", std::nullopt},
        {"/srv/var/tmp", "/srv/var/tmp/x", std::nullopt},
        {"/tmpfiles", "/tmpfiles/x", std::nullopt},
        {"/TMP", "/TMP/x", std::nullopt},
        // Inside an entry (a checkout under /tmp) the other rules hold as anywhere else.
        {"/tmp/checkout", "/tmp/checkout/src", std::nullopt},
        {"/tmp/checkout/home/Downloads", "/tmp/checkout/home/Downloads/notes.txt", CleanupRuleID::downloads},
        {"/tmp/checkout/home/.cache", "/tmp/checkout/home/.cache/app", CleanupRuleID::applicationCaches},
        // The extensions still count anywhere.
        {"/home/u/work", "/home/u/work/session.tmp", CleanupRuleID::temporaryFiles},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ruleOfEntry(withOwnFolder, c.scanned, c.entry), c.expected) << c.entry;
    }
    // $TMPDIR counts only for the engine given it.
    EXPECT_EQ(ruleOfEntry(engine(), "/home/u/.local/tmp", "/home/u/.local/tmp/x"), std::nullopt);

    // The scanned folder is never a candidate itself, even when it is an entry of /var/tmp.
    const TreeNode scanned = folderNode("/var/tmp/build", {fileNode("/var/tmp/build/a.o", 5)});
    EXPECT_TRUE(engine().recommendations(scanned, DeveloperRules::included).empty());
}

TEST(CleanupEngine, DatabaseJournalsAreNoLogs) {
    struct Case {
        const char* log;
        std::vector<std::string> neighbours;
        bool smallEntriesGathered;
        bool isLog;
    };
    const Case cases[] = {
        {"000003.log", {"CURRENT", "LOCK", "LOG", "MANIFEST-000001"}, false, false},    // LevelDB
        {"000012.LOG", {"CURRENT", "MANIFEST-000009", "OPTIONS-000011"}, false, false}, // RocksDB
        {"000003.log", {"CURRENT", "LOCK"}, false, true},
        {"000003.log", {"MANIFEST-000001"}, false, true},
        {"00000000000000000000.log",
         {"00000000000000000000.index", "00000000000000000000.timeindex"},
         false,
         false}, // Kafka
        {"00000000000000000000.log", {"00000000000000001000.index"}, false, true},
        {"server.log", {"server.index"}, false, true},
        {"000003.log", {"LOCK"}, true, false}, // CURRENT and MANIFEST may be among the gathered entries
        {"server.log", {"LOCK"}, true, true},
        {"install.log", {"README"}, false, true},
    };
    const std::string folder = "/home/u/.config/chromium/Default/Local Storage/leveldb";
    for (const Case& c : cases) {
        std::vector<TreeNode> entries{fileNode(folder + "/" + c.log, 4'000'000)};
        for (const std::string& name : c.neighbours) {
            entries.push_back(fileNode(folder + "/" + name, 16));
        }
        if (c.smallEntriesGathered) {
            entries.push_back(smallerItemsOf(folder, 200));
        }
        const auto found =
            engine().recommendations(folderNode(folder, std::move(entries)), DeveloperRules::included);
        EXPECT_EQ(!found.empty(), c.isLog) << c.log;
    }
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
