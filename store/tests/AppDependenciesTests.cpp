/*
 * Checks the section names, the process-wide live container and the store's refusal of an
 * incomplete container. The live container is built once and kept, so the settings it reads have
 * to be in place before the first live() call. The incomplete containers are copies of the
 * fixture's complete one with services reset, and the exception text is compared in full.
 */
#include "StoreTestSupport.h"

#include <QByteArray>
#include <QVariantMap>
#include <functional>
#include <sorvane/services/RustScannerClient.h>

namespace sorvane {
namespace {

using namespace testsupport;

TEST(AppSectionTests, RawValuesAreTheCaseNamesExactly) {
    EXPECT_EQ(fromRawValue<AppSection>("oldLarge"), AppSection::oldLarge);
    // Matching is by exact text: another case, a hyphen, an empty string or a leading space yields
    // no section.
    for (const char* text : {"OldLarge", "old-large", "", " oldLarge"}) {
        EXPECT_FALSE(fromRawValue<AppSection>(text)) << text;
    }
    const auto cases = allCases<AppSection>();
    ASSERT_EQ(cases.size(), 8U);
    EXPECT_EQ(cases.front(), AppSection::home);
    EXPECT_EQ(cases.back(), AppSection::analyzer);
    for (const auto section : cases) {
        EXPECT_EQ(fromRawValue<AppSection>(id(section)), section);
    }
    // The hash is that of the name's text, not of the enumerator's number.
    EXPECT_EQ(std::hash<AppSection>{}(AppSection::junk), std::hash<std::string_view>{}("junk"));
}

class LiveContainerTests : public StoreFixture {};

// The live container exists once per process, so one test covers both of its promises.
TEST_F(LiveContainerTests, IsBuiltOnceWithEarlierApprovalsAlreadyOpen) {
    SandboxEnvironment sandbox;
    const std::string approved = (folder / "approved").string();
    std::filesystem::create_directories(approved);
    QVariantMap bookmarks;
    bookmarks.insert(QString::fromStdString(approved), QByteArray::fromStdString(approved));
    setSetting("securityScopedFolderBookmarks", bookmarks);

    const AppDependencies& first = AppDependencies::live();
    const AppDependencies& second = AppDependencies::live();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.scanner, second.scanner);
    EXPECT_EQ(first.history, second.history);
    EXPECT_NE(dynamic_cast<RustScannerClient*>(first.scanner.get()), nullptr);
    EXPECT_EQ(first.history->baseURL(), ScanHistoryStore::defaultBaseURL());
    EXPECT_FALSE(first.cleanupEngine->standardRules.empty());
    // Approval of a folder covers the paths below it, but not its sibling.
    EXPECT_TRUE(first.securityScopedAccess->hasAccess(approved + "/inside"));
    EXPECT_FALSE(first.securityScopedAccess->hasAccess((folder / "other").string()));
    // The headless stand-ins: a panel counts as cancelled.
    EXPECT_FALSE(first.folderPicker->chooseFolder(FolderPanel{}));
}

class IncompleteContainerTests : public StoreFixture {};

// A missing service must stop the store at once, not crash a worker that calls it later.
TEST_F(IncompleteContainerTests, FailsAtConstructionNamingEveryMissingService) {
    struct Case {
        std::function<void(AppDependencies&)> drop;
        // The end of the expected message: the names in the order the store lists them, with the
        // closing period.
        std::string lacks;
    };
    const Case cases[] = {
        {[](AppDependencies& d) { d.freeSpaceHistory.reset(); }, "freeSpaceHistory."},
        {[](AppDependencies& d) { d.scanner.reset(); }, "scanner."},
        {[](AppDependencies& d) { d.runningApplications.reset(); }, "runningApplications."},
        // What the store benchmark's container once lacked.
        {[](AppDependencies& d) {
             d.directoryTallisk.reset();
             d.duplicateFinder.reset();
             d.freeSpaceHistory.reset();
         },
         "directoryTallisk, duplicateFinder, freeSpaceHistory."},
    };
    for (const Case& c : cases) {
        // A fresh copy per row: resetting a pointer in it leaves the fixture's container complete
        // for the later rows and for makeStore() below.
        AppDependencies incomplete = dependencies;
        c.drop(incomplete);
        try {
            const ScanStore built{incomplete};
            ADD_FAILURE() << "built although it lacks " << c.lacks;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string{error.what()},
                      "The store cannot be built: its dependency container lacks " + c.lacks);
        }
    }
    // The complete container is accepted, so the throws above come from the dropped services.
    EXPECT_NO_THROW(makeStore());
}

} // namespace
} // namespace sorvane
