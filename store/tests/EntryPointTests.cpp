/*
 * Calls each way into a scan, with and without a sandbox, and checks which folder is scanned,
 * which section is shown and which access panels appear. A test queues answers in the fake picker
 * and a run in the fake scanner, calls the entry point, and then reads the outcome from the store.
 * The queued run holds, so the scan is still active when scannedPath() reads its path and cancels
 * it. That cancel is what lets one test try several entry points in a row, because a start during
 * a running scan is ignored.
 */
#include "StoreTestSupport.h"

#include <sorvane/store/RealHomeDirectory.h>

namespace sorvane {
namespace {

using namespace testsupport;

class EntryPointTests : public StoreFixture {
protected:
    // Starts whatever the entry point asks for and stops it again, returning the scanned path.
    std::optional<std::string> scannedPath() {
        // No task means that the entry point did not start a scan, which a comparison with a path
        // then reports as a mismatch.
        if (!store->scanTask()) {
            return std::nullopt;
        }
        const auto path = store->selectedPath();
        store->cancelScan();
        return path;
    }
    // Must be queued before the entry point is called. The run stops at Hold, so the result after
    // it is only a filler.
    void expectScanScript() { scanner->enqueue({{FakeScanner::Hold{}}, resultOf(dir("/any", {}))}); }
};

TEST_F(EntryPointTests, OutsideASandboxEveryEntryPointStartsWithoutAPanel) {
    makeStore();
    const std::string home = realHomeDirectoryURL();
    EXPECT_TRUE(store->hasHomeFolderAccess());

    expectScanScript();
    store->scanHome();
    EXPECT_EQ(store->section(), AppSection::analyzer);
    EXPECT_EQ(scannedPath(), home);

    expectScanScript();
    store->scanVolume(volume("Backup", "/media/backup", VolumeFileSystem::ntfs));
    EXPECT_EQ(scannedPath(), "/media/backup");

    const std::string caches = (folder / "cache").string();
    // The folder has to exist, since a quick scan of a missing one is shown empty and would leave
    // no task to read.
    std::filesystem::create_directories(caches);
    expectScanScript();
    store->startQuickCategoryScan(caches, AppSection::junk);
    EXPECT_EQ(store->section(), AppSection::junk);
    EXPECT_EQ(scannedPath(), caches);

    store->grantHomeFolderAccess();
    EXPECT_TRUE(picker->panels.empty());
}

TEST_F(EntryPointTests, TheRootVolumeIsScannedThroughTheHomeFolder) {
    makeStore();
    // Starts from another section, so that the switch to the analyzer can be seen.
    store->setSection(AppSection::junk);
    expectScanScript();
    store->scanVolume(volume("Startup Disk", "/", VolumeFileSystem::apfs));
    EXPECT_EQ(store->section(), AppSection::analyzer);
    EXPECT_EQ(scannedPath(), realHomeDirectoryURL());
}

TEST_F(EntryPointTests, ChoosingAFolderRegistersAndScansIt) {
    makeStore();
    // The first panel is cancelled and the second returns a folder. Only the second call may start
    // a scan, so a run is queued just before that one.
    picker->answers = {std::nullopt, std::string{"/srv/chosen"}};
    store->chooseFolderAndScan();
    EXPECT_FALSE(store->scanTask());
    expectScanScript();
    store->chooseFolderAndScan();
    ASSERT_EQ(picker->panels.size(), 2U);
    EXPECT_EQ(picker->panels[0],
              (FolderPanel{std::nullopt, std::nullopt, "Scan", FolderCreation::platformDefault}));
    EXPECT_EQ(scannedPath(), "/srv/chosen");
}

class SandboxedEntryPointTests : public EntryPointTests {
protected:
    // As a fixture member it lasts for the whole test, so it already exists when the test body
    // calls makeStore().
    SandboxEnvironment sandbox;
};

TEST_F(SandboxedEntryPointTests, AnApprovedHomeNeedsNoPanelForItselfOrWhatLiesInside) {
    const std::string home = realHomeDirectoryURL();
    dependencies.securityScopedAccess->registerFolder(home);
    makeStore();
    EXPECT_TRUE(store->hasHomeFolderAccess());
    expectScanScript();
    store->scanHome();
    EXPECT_EQ(scannedPath(), home);
    // Scanned, or shown empty where this home has no Downloads folder: either way without a panel.
    expectScanScript();
    store->startQuickCategoryScan(home + "/Downloads", AppSection::downloads);
    EXPECT_EQ(store->selectedPath(), home + "/Downloads");
    // Nothing may be running here, in which case the cancel has no effect.
    store->cancelScan();
    EXPECT_TRUE(picker->panels.empty());
}

TEST_F(SandboxedEntryPointTests, TheFolderPickedInTheApprovalPanelIsRegisteredAndScanned) {
    makeStore();
    EXPECT_FALSE(store->hasHomeFolderAccess());
    // The answer differs from the home folder that the panel opens at, which shows that the picked
    // folder counts and not the suggested one.
    picker->answers = {std::string{"/srv/elsewhere"}};
    expectScanScript();
    store->scanHome();
    ASSERT_EQ(picker->panels.size(), 1U);
    EXPECT_EQ(picker->panels[0],
              (FolderPanel{realHomeDirectoryURL(), "Choose your Home folder so Sorvane can scan it.",
                           "Allow Access", FolderCreation::disallowed}));
    // Access to a folder covers the paths below it.
    EXPECT_TRUE(dependencies.securityScopedAccess->hasAccess("/srv/elsewhere/x"));
    EXPECT_EQ(scannedPath(), "/srv/elsewhere");
}

TEST_F(SandboxedEntryPointTests, EachEntryPointAsksWithItsOwnMessage) {
    // No answers are queued, so each panel counts as cancelled, no scan starts, and the next entry
    // point is free to ask in its turn.
    makeStore();
    store->scanVolume(volume("Backup", "/media/backup", VolumeFileSystem::ntfs));
    store->startQuickCategoryScan("/home/u/.cache", AppSection::junk);
    store->startScan("/srv/data", AppSection::analyzer);
    store->startDuplicatePreset("/srv/photos");
    ASSERT_EQ(picker->panels.size(), 4U);
    EXPECT_EQ(picker->panels[0].message, "Choose Backup so Sorvane can scan this disk.");
    EXPECT_EQ(picker->panels[0].startingFolder, "/media/backup");
    // The message names the last component of the path: /home/u/.cache gives .cache, and
    // /srv/photos below gives photos.
    EXPECT_EQ(picker->panels[1].message, "Choose .cache so Sorvane can analyze it.");
    EXPECT_EQ(picker->panels[2].message, "Choose this folder to allow Sorvane to scan it.");
    EXPECT_EQ(picker->panels[3].message, "Choose photos to search for duplicates.");
    EXPECT_EQ(store->state(), ScanStore::State::idle()); // every panel was cancelled
    EXPECT_EQ(store->section(), AppSection::home);
    EXPECT_EQ(scanner->callCount(), 0U);
    EXPECT_TRUE(store->duplicateRoots().empty());
}

TEST_F(SandboxedEntryPointTests, AQuickCategoryScanWhileScanningShowsNoPanel) {
    dependencies.securityScopedAccess->registerFolder("/srv");
    makeStore();
    expectScanScript();
    store->startScan("/srv/data", AppSection::analyzer);
    // /elsewhere is not approved, so this call would open a panel if it asked for access before
    // noticing the running scan.
    store->startQuickCategoryScan("/elsewhere", AppSection::trash);
    EXPECT_TRUE(picker->panels.empty());
    EXPECT_EQ(store->section(), AppSection::analyzer);
    store->cancelScan();
}

TEST_F(SandboxedEntryPointTests, GrantingHomeAccessAlwaysShowsItsPanel) {
    makeStore();
    // The first panel grants access and the second is cancelled. The second one must appear
    // although access is already held.
    picker->answers = {realHomeDirectoryURL(), std::nullopt};
    store->grantHomeFolderAccess();
    EXPECT_TRUE(store->hasHomeFolderAccess());
    store->grantHomeFolderAccess();
    ASSERT_EQ(picker->panels.size(), 2U);
    EXPECT_EQ(
        picker->panels[1],
        (FolderPanel{realHomeDirectoryURL(),
                     "Choose your Home folder. Sorvane stays offline and only reads locations you approve.",
                     "Allow Access", FolderCreation::disallowed}));
}

} // namespace
} // namespace sorvane
