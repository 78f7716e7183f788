#include <sorvane/core/DeleteRiskAnalyzer.h>
#include <sorvane/core/Paths.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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

// A folder built by each test: a plain file, a read-only file, bundle-like folders and files, a link to a
// folder named like an application and a link whose target is gone.
class DeleteRiskAnalyzerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sorvane-risk-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        std::ofstream{root_ / "plain.txt"} << "x";
        std::ofstream{root_ / "readonly.txt"} << "x";
        fs::permissions(root_ / "readonly.txt", fs::perms::owner_read | fs::perms::group_read);
        fs::create_directory(root_ / "Foo.app");
        fs::create_directory(root_ / "Talk.key");
        std::ofstream{root_ / "Slides.key"} << "x";
        fs::create_directory_symlink(root_ / "Foo.app", root_ / "X.app");
        fs::create_symlink(root_ / "gone", root_ / "dangling");
    }
    void TearDown() override { fs::remove_all(root_); }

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

TEST_F(DeleteRiskAnalyzerTest, AReadOnlyFileCannotBeModified) {
    const std::string path = at("readonly.txt");
    const auto judgedNotWritable = [path] {
        const auto found = DeleteRiskAnalyzer::risks(path, NodeKind::file);
        return found.size() == 1 && found[0].id() == "notWritable:Current user cannot modify this item." &&
               found[0].severity == DeleteRiskSeverity::blocking;
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(judgedNotWritable());
        return;
    }
    // The superuser may write any file whatever its mode bits, so judge the file as an unprivileged
    // user, in a child process that gives up root for good.
    constexpr uid_t nobody = 65534;
    fs::permissions(root_, fs::perms::others_exec, fs::perm_options::add);
    EXPECT_EXIT(std::_Exit(::setgid(nobody) == 0 && ::setuid(nobody) == 0 && judgedNotWritable() ? 0 : 1),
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
