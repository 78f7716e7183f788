#include <sorvane/core/DeleteRiskAnalyzer.h>
#include <sorvane/core/Paths.h>
#include <sorvane/testsupport/DeepFolder.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace sorvane {
namespace {

namespace fs = std::filesystem;

std::vector<DeleteRiskKind> kinds(const std::vector<DeleteRiskFinding>& findings) {
    std::vector<DeleteRiskKind> out;
    for (const DeleteRiskFinding& finding : findings) {
        out.push_back(finding.kind);
    }
    return out;
}

// A folder built by each test: a plain file, bundle-like folders and files, a link to a
// folder named like an application and a link whose target is gone.
class DeleteRiskAnalyzerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sorvane-risk-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        std::ofstream{root_ / "plain.txt"} << "x";
        fs::create_directory(root_ / "Foo.app");
        fs::create_directory(root_ / "Talk.key");
        std::ofstream{root_ / "Slides.key"} << "x";
        fs::create_directory_symlink(root_ / "Foo.app", root_ / "X.app");
        fs::create_symlink(root_ / "gone", root_ / "dangling");
    }
    void TearDown() override {
        // Folders a test made read-only must be writable again, top down, before they can be removed.
        std::error_code ignored;
        std::vector<fs::path> folders{root_};
        while (!folders.empty()) {
            const fs::path folder = folders.back();
            folders.pop_back();
            ::chmod(folder.c_str(), 0700);
            for (fs::directory_iterator it{folder, ignored}, end; !ignored && it != end;
                 it.increment(ignored)) {
                if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
                    folders.push_back(it->path());
                }
            }
        }
        fs::remove_all(root_, ignored);
    }

    [[nodiscard]] std::string at(const char* name) const { return (root_ / name).string(); }

    fs::path root_;
};

TEST_F(DeleteRiskAnalyzerTest, AnExistingWritablePlainFileCarriesNoRisk) {
    EXPECT_TRUE(DeleteRiskAnalyzer::risks(at("plain.txt"), NodeKind::file).empty());
    EXPECT_TRUE(DeleteRiskAnalyzer::risks(at("plain.txt"), NodeKind::dir).empty());
}

TEST_F(DeleteRiskAnalyzerTest, BundlesAreJudgedByExtensionOnlyForFolders) {
    using enum DeleteRiskKind;
    EXPECT_EQ(kinds(DeleteRiskAnalyzer::risks(at("Foo.app"), NodeKind::dir)), std::vector{applicationBundle});
    EXPECT_EQ(kinds(DeleteRiskAnalyzer::risks(at("Talk.key"), NodeKind::dir)), std::vector{packageBundle});
    EXPECT_TRUE(DeleteRiskAnalyzer::risks(at("Slides.key"), NodeKind::file).empty());
    const auto bundle = DeleteRiskAnalyzer::risks(at("Foo.app"), NodeKind::dir);
    EXPECT_EQ(bundle[0].severity, DeleteRiskSeverity::warning);
    EXPECT_EQ(bundle[0].message, "Application bundle. Deleting it may remove an installed app.");
}

TEST_F(DeleteRiskAnalyzerTest, ALinkIsReportedBeforeItsBundleKind) {
    const auto found = DeleteRiskAnalyzer::risks(at("X.app"), NodeKind::dir);
    EXPECT_EQ(kinds(found), (std::vector{DeleteRiskKind::symbolicLink, DeleteRiskKind::applicationBundle}));
}

TEST_F(DeleteRiskAnalyzerTest, ScannedPathsAreCheckedAsTheFilesTheyStandFor) {
    // A scan reports the name "caf\xE9" (Latin-1, not UTF-8) as the text "caf\\xE9".
    std::ofstream{root_ / "caf\xE9"} << "x";
    EXPECT_TRUE(DeleteRiskAnalyzer::risks(paths::escapedPath(at("caf\xE9")), NodeKind::file).empty());
}

TEST_F(DeleteRiskAnalyzerTest, AMissingPathEndsTheChecks) {
    const std::string missingText = "This path no longer exists on disk. Rescan before deleting.";
    for (const std::string& path :
         {at("dangling"), at("nothing.app"), at("plain.txt") + std::string{'\0'} + "x"}) {
        const auto found = DeleteRiskAnalyzer::risks(path, NodeKind::dir);
        ASSERT_EQ(found.size(), 1U) << path;
        EXPECT_EQ(found[0], (DeleteRiskFinding{DeleteRiskKind::missingOnDisk, DeleteRiskSeverity::blocking,
                                               missingText}));
    }
}

struct LongPathCase {
    const char* name;
    std::string path;
    std::vector<DeleteRiskKind> expected;
};

// A path longer than PATH_MAX is judged as any other: its item is not reported gone, and each check
// says what is true of it.
TEST_F(DeleteRiskAnalyzerTest, PathsBeyondPathMaxAreJudgedLikeShortOnes) {
    const testfolders::DeepFolder deep{root_.string(), 5'000};
    ASSERT_GT(deep.path().size(), std::size_t{PATH_MAX});
    UniqueFd{::openat(deep.fd(), "file", O_WRONLY | O_CREAT | O_CLOEXEC, 0600)};
    ASSERT_EQ(::mkdirat(deep.fd(), "folder.app", 0700), 0);
    ASSERT_EQ(::symlinkat("file", deep.fd(), "link"), 0);
    using enum DeleteRiskKind;
    const std::vector<LongPathCase> cases{
        {"an existing file", deep.path() + "/file", {}},
        {"a folder named like an application", deep.path() + "/folder.app", {applicationBundle}},
        {"a link", deep.path() + "/link", {symbolicLink}},
        {"a name that is gone", deep.path() + "/gone", {missingOnDisk}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(kinds(DeleteRiskAnalyzer::risks(testCase.path, NodeKind::dir)), testCase.expected);
    }
    if (::geteuid() != 0) { // the superuser may move anything
        ASSERT_EQ(::fchmod(deep.fd(), 0500), 0);
        const auto found = DeleteRiskAnalyzer::risks(deep.path() + "/file", NodeKind::file);
        EXPECT_EQ(kinds(found), std::vector{notWritable});
        ASSERT_EQ(::fchmod(deep.fd(), 0700), 0);
    }
    struct stat status {};
    EXPECT_EQ(::fstatat(deep.fd(), "file", &status, 0), 0) << "the check changes nothing";
}

// Who owns a fixture's folder or item. "user" is the user the table is judged for: the current user,
// or "nobody" when the tests run as the superuser (who may move anything).
enum class Owner { user, other, third };

struct MoveCase {
    const char* name;
    mode_t folderMode;
    Owner folderOwner;
    NodeKind kind;
    mode_t itemMode;
    Owner itemOwner;
    bool userMayMove;
};

// What decides a move on Linux is the folder holding the item: its write and search permission, and
// in a sticky folder the owner rule. The item's own mode matters only for a folder, whose ".." entry
// is rewritten when it moves.
constexpr MoveCase moveCases[] = {
    {"read-only file in own folder", 0755, Owner::user, NodeKind::file, 0444, Owner::user, true},
    {"writable file in read-only folder", 0555, Owner::user, NodeKind::file, 0644, Owner::user, false},
    {"file in a folder that cannot be listed", 0355, Owner::user, NodeKind::file, 0644, Owner::user, true},
    {"read-only folder in own folder", 0755, Owner::user, NodeKind::dir, 0555, Owner::user, false},
    {"own file in own sticky folder", 01777, Owner::user, NodeKind::file, 0444, Owner::user, true},
    {"own file in another's sticky folder", 01777, Owner::other, NodeKind::file, 0644, Owner::user, true},
    {"another's file in own sticky folder", 01777, Owner::user, NodeKind::file, 0644, Owner::other, true},
    {"another's file in a third's sticky folder", 01777, Owner::third, NodeKind::file, 0666, Owner::other,
     false},
    {"another's file in a third's open folder", 0777, Owner::third, NodeKind::file, 0644, Owner::other, true},
};

constexpr uid_t nobody = 65534;

TEST_F(DeleteRiskAnalyzerTest, TheFolderDecidesWhetherAnItemMayMove) {
    const bool superuser = ::geteuid() == 0;
    const auto uidOf = [&](Owner owner) -> uid_t {
        switch (owner) {
        case Owner::user:
            return superuser ? nobody : ::geteuid();
        case Owner::other:
            return 65533;
        case Owner::third:
            return 65532;
        }
        return nobody;
    };
    fs::permissions(root_, fs::perms::others_exec, fs::perm_options::add);
    std::vector<std::pair<const MoveCase*, std::string>> built;
    for (const MoveCase& c : moveCases) {
        // Only the superuser can give files to other users: without it those rows cannot be built.
        if (!superuser && (c.folderOwner != Owner::user || c.itemOwner != Owner::user)) {
            continue;
        }
        const fs::path folder = root_ / c.name;
        const fs::path item = folder / "item";
        fs::create_directory(folder);
        if (c.kind == NodeKind::dir) {
            fs::create_directory(item);
        } else {
            std::ofstream{item} << "x";
        }
        if (superuser) {
            ASSERT_EQ(::lchown(item.c_str(), uidOf(c.itemOwner), nobody), 0);
            ASSERT_EQ(::lchown(folder.c_str(), uidOf(c.folderOwner), nobody), 0);
        }
        ASSERT_EQ(::chmod(item.c_str(), c.itemMode), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        built.emplace_back(&c, item.string());
    }
    // The rows that fail, judged as the current user; `expected` says whether each row may move.
    const auto mismatches = [&](auto expected) {
        std::string wrong;
        for (const auto& [c, path] : built) {
            const auto found = DeleteRiskAnalyzer::risks(path, c->kind);
            const bool blocked = std::ranges::any_of(found, [](const DeleteRiskFinding& finding) {
                return finding.kind == DeleteRiskKind::notWritable;
            });
            if (blocked == expected(*c) || found.size() != (blocked ? 1U : 0U)) {
                wrong += std::string{c->name} + "; ";
            }
        }
        return wrong;
    };
    if (!superuser) {
        EXPECT_EQ(mismatches([](const MoveCase& c) { return c.userMayMove; }), "");
        return;
    }
    // The superuser may move every item; each row is also judged as "nobody", in a child process that
    // gives up root for good.
    EXPECT_EQ(mismatches([](const MoveCase&) { return true; }), "");
    EXPECT_EXIT(
        {
            const bool dropped = ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
            const std::string wrong = dropped ? mismatches([](const MoveCase& c) { return c.userMayMove; })
                                              : std::string{"could not become nobody"};
            std::fputs(wrong.c_str(), stderr);
            std::_Exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(DeleteRiskAnalyzerTest, CandidatesAreJudgedByTheirPathAndKind) {
    const CleanupCandidate candidate{at("Talk.key"), "Talk.key", 1, 1, FileCategory::other, NodeKind::dir};
    EXPECT_EQ(kinds(DeleteRiskAnalyzer::risks(candidate)), std::vector{DeleteRiskKind::packageBundle});
}

TEST(DeleteRiskAnalyzer, ProtectedLocations) {
    struct Case {
        const char* path;
        bool isProtected;
    };
    // Most of these do not exist here; the protected finding comes first either way.
    const Case cases[] = {
        {"/", true},
        {"/Library", true},
        {"/LIBRARY", true},
        {"/Library/Apple/x", true},
        {"/library/CoreServices/Finder.app", true},
        {"/System/Library", true},
        {"/usr/local/x", true},
        {"/etc/passwd", true},
        {"/var/lib/dpkg", true},
        {"/proc/self", true},
        {"/Library/Application Support/X", false},
        {"/usr", false},
        {"/System", false},
        {"/etc", false},
        {"/var/log/x", false},
        {"/libraries/x", false},
    };
    for (const Case& c : cases) {
        const auto found = DeleteRiskAnalyzer::risks(c.path, NodeKind::dir);
        const bool flagged = !found.empty() && found[0].kind == DeleteRiskKind::protectedPath;
        EXPECT_EQ(flagged, c.isProtected) << c.path;
    }
    const auto missing = DeleteRiskAnalyzer::risks("/Library/Apple/sorvane-none", NodeKind::dir);
    EXPECT_EQ(kinds(missing), (std::vector{DeleteRiskKind::protectedPath, DeleteRiskKind::missingOnDisk}));
    EXPECT_EQ(missing[0].message, "Protected system location. Sorvane will not move this item to Trash.");
}

TEST(DeleteRiskFinding, IdentityChangesWithTheMessage) {
    const DeleteRiskFinding a{DeleteRiskKind::notWritable, DeleteRiskSeverity::blocking, "One."};
    const DeleteRiskFinding b{DeleteRiskKind::notWritable, DeleteRiskSeverity::blocking, "Two."};
    EXPECT_EQ(a.id(), "notWritable:One.");
    EXPECT_NE(a.id(), b.id());
    EXPECT_NE(a, b);
    EXPECT_EQ(fromRawValue<DeleteRiskKind>("runningApplication"), DeleteRiskKind::runningApplication);
    EXPECT_FALSE(fromRawValue<DeleteRiskKind>("protected"));
    EXPECT_EQ(allCases<DeleteRiskKind>().size(), 7U);
}

} // namespace
} // namespace sorvane
