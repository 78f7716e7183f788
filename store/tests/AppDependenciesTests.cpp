#include "StoreTestSupport.h"

#include <QByteArray>
#include <QVariantMap>
#include <sorvane/services/RustScannerClient.h>

namespace sorvane {
namespace {

using namespace testsupport;

TEST(AppSectionTests, RawValuesAreTheCaseNamesExactly) {
    EXPECT_EQ(fromRawValue<AppSection>("oldLarge"), AppSection::oldLarge);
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
    EXPECT_TRUE(first.securityScopedAccess->hasAccess(approved + "/inside"));
    EXPECT_FALSE(first.securityScopedAccess->hasAccess((folder / "other").string()));
    // The headless stand-ins: a panel counts as cancelled.
    EXPECT_FALSE(first.folderPicker->chooseFolder(FolderPanel{}));
}

} // namespace
} // namespace sorvane
