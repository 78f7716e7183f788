/*
 * Drives a store through start-up, dashboard refreshes, volume events, notification settings and
 * section navigation, with fakes for the services it calls. Building the store already starts a
 * refresh, so tests that count walks or category signals first wait for isLoadingDashboard() to
 * fall. Background work is awaited with spinUntil() or spinFor(), and call counts show what was
 * started and what was not. Settings, volumes and queued scans have to be in place before the step
 * that reads them.
 */
#include "StoreTestSupport.h"
#include <sorvane/testsupport/ScopedEnvironment.h>

#include <fstream>
#include <sorvane/services/platform/StandardFolders.h>
#include <sorvane/store/RealHomeDirectory.h>

namespace sorvane {
namespace {

using namespace testsupport;

QuickCategory categoryOf(std::string key, std::uint64_t bytes) {
    QuickCategory category;
    category.key = key;
    category.label = key;
    category.bytes = bytes;
    return category;
}

class DashboardTests : public StoreFixture {
protected:
    DashboardTests() { volumes->volumes = {volume("Data", "/data", VolumeFileSystem::apfs, 1000, 400)}; }
};

TEST_F(DashboardTests, StartUpStoresTheCategoriesAndTheHistoryThenClearsTheLoadingFlag) {
    // Set before makeStore(), because the refresh begun during construction is the one that reads
    // it.
    tallisk->setCategories({categoryOf("junk", 7)});
    makeStore();
    EXPECT_TRUE(store->isLoadingDashboard());
    EXPECT_TRUE(store->dashboardTask());
    ASSERT_TRUE(spinUntil([&] { return !store->isLoadingDashboard(); }));
    ASSERT_EQ(store->quickCategories().size(), 1U);
    EXPECT_EQ(store->quickCategories()[0].bytes, 7U);
    ASSERT_EQ(store->freeSpaceHistory().count("/data"), 1U);
    EXPECT_EQ(store->freeSpaceHistory().at("/data").back().free, 400U);
    EXPECT_TRUE(store->dashboardTask()); // the handle stays after the refresh ends
}

TEST_F(DashboardTests, ACancelledRefreshStillStoresWhatItGotAndTwoRefreshesKeepOneReadingADay) {
    makeStore();
    ASSERT_TRUE(spinUntil([&] { return !store->isLoadingDashboard(); }));
    // Holds the next walk at the gate, so it is still running when the second refresh begins.
    tallisk->overviewGate.close();
    store->refreshDashboard();
    // The refresh at construction was walk 1; once walk 2 has started there is something to
    // cancel.
    ASSERT_TRUE(spinUntil([&] { return tallisk->overviewCalls.load() == 2; }));
    const auto first = store->dashboardTask();

    SignalCounter categoryChanges{*store, &ScanStore::quickCategoriesChanged};
    tallisk->setCategories({categoryOf("trash", 3)});
    store->refreshDashboard(); // cancels the first: its walk stops and it still stores its answer
    EXPECT_NE(store->dashboardTask(), first);
    // The gate is still closed, so this change comes from the cancelled refresh; the later one
    // stores its answer after the gate opens.
    ASSERT_TRUE(spinUntil([&] { return categoryChanges.count == 1; }));
    EXPECT_EQ(tallisk->stoppedOverviews.load(), 1);
    tallisk->overviewGate.open();
    ASSERT_TRUE(spinUntil([&] { return categoryChanges.count == 2 && !store->isLoadingDashboard(); }));
    EXPECT_EQ(store->quickCategories()[0].key, "trash");
    // Three refreshes ran, one at construction and two here, and they share one reading for
    // "/data".
    EXPECT_EQ(store->freeSpaceHistory().at("/data").size(), 1U);
}

TEST_F(DashboardTests, AVolumeEventReloadsOnlyTheVolumeList) {
    makeStore();
    ASSERT_TRUE(spinUntil([&] { return !store->isLoadingDashboard(); }));
    EXPECT_TRUE(access().hasMountedVolumeObserver());
    const int overviews = tallisk->overviewCalls.load();

    volumes->volumes.push_back(volume("Stick", "/media/stick", VolumeFileSystem::exfat));
    // The event arrives on another thread while the list is reloaded through post(), so the new
    // volume is waited for and not expected at once.
    std::thread watcher{[this] { access().signalVolumeChange(); }};
    watcher.join();
    ASSERT_TRUE(spinUntil([&] { return store->mountedVolumes().size() == 2; }));
    EXPECT_FALSE(store->isLoadingDashboard());

    // Changed once the earlier reload has been seen, so the first of the two signals below finds
    // the new name and the second finds an equal list.
    volumes->volumes[1].name = "Renamed";
    SignalCounter volumeChanges{*store, &ScanStore::mountedVolumesChanged};
    access().signalVolumeChange();
    access().signalVolumeChange(); // the second reload finds no change: nobody is told
    spinFor(std::chrono::milliseconds{20});
    EXPECT_EQ(store->mountedVolumes()[1].name, "Renamed");
    EXPECT_EQ(volumeChanges.count, 1);
    EXPECT_EQ(tallisk->overviewCalls.load(), overviews);
    EXPECT_EQ(store->state(), ScanStore::State::idle());
}

TEST_F(DashboardTests, AVolumeEventAfterTheStoreIsGoneDoesNothing) {
    makeStore();
    // Leaves a reload queued when the store is destroyed; post() has to drop it, or it would run
    // on a dead store.
    access().signalVolumeChange();
    store.reset();
    spinFor(std::chrono::milliseconds{10});
    SUCCEED();
}

TEST_F(DashboardTests, NotificationsFollowTheSettingAtTheMomentOfUse) {
    struct Case {
        std::optional<QVariant> stored;
        int permissionRequests;
    };
    // Permission is asked for unless the setting is false: an absent value, true and the text
    // "off" each give one request.
    for (const Case& c : {Case{std::nullopt, 1}, Case{QVariant{false}, 0}, Case{QVariant{true}, 1},
                          Case{QVariant{QStringLiteral("off")}, 1}}) {
        // Clears what an earlier row or test stored; without this the absent case would not be
        // absent.
        QSettings{QStringLiteral("Sorvane"), QStringLiteral("Sorvane")}.remove(
            QStringLiteral("notificationsEnabled"));
        if (c.stored) {
            setSetting("notificationsEnabled", *c.stored);
        }
        notifier->permissionRequests = 0;
        makeStore();
        EXPECT_EQ(notifier->permissionRequests, c.permissionRequests)
            << c.stored.value_or(QVariant{}).toString().toStdString();
    }

    // Turned off after start-up: the next finished scan posts nothing.
    setSetting("notificationsEnabled", true);
    makeStore();
    scanToEnd("/t", {{}, resultOf(dir("/t", {file("/t/a", 5)}))});
    scanToEnd("/t", {{}, resultOf(dir("/t", {file("/t/a", 5)}))});
    ASSERT_EQ(notifier->posted.size(), 2U); // equal notifications are each posted
    EXPECT_EQ(notifier->posted[0], notifier->posted[1]);
    // Changed under the running store: the setting is read when a scan finishes, not remembered
    // from construction.
    setSetting("notificationsEnabled", false);
    scanToEnd("/t", {{}, resultOf(dir("/t", {file("/t/a", 5)}))});
    EXPECT_EQ(notifier->posted.size(), 2U);
}

TEST_F(DashboardTests, AnUnreadableSavedScanIndexStartsEmpty) {
    std::filesystem::create_directories(folder / "ScanHistory");
    // The temporary stream is closed at the end of this statement, so the whole text is written
    // out before makeStore() reads it.
    std::ofstream{folder / "ScanHistory" / "recents.json"} << "{not json";
    makeStore();
    EXPECT_TRUE(store->recentScans().empty());
    EXPECT_TRUE(access().hasMountedVolumeObserver());
    // Start-up goes on past the bad index: this request comes after the reload of recent scans and
    // is still made.
    EXPECT_EQ(notifier->permissionRequests, 1);
}

// The quick-category folders of a home of the test's own; caches and Trash lie outside the process's
// home, so they are taken as they are rather than below the real home.
class NavigationTests : public StoreFixture {
protected:
    // Runs before a test body calls makeStore(), so the store finds these folders and not the
    // user's own.
    NavigationTests() {
        environment.set("HOME", (folder / "home").c_str());
        environment.set("XDG_CACHE_HOME", (folder / "cache").c_str());
        environment.set("XDG_DATA_HOME", (folder / "data").c_str());
        environment.set("XDG_CONFIG_HOME", (folder / "config").c_str());
    }

    struct Section {
        AppSection section;
        std::string path;
    };
    // The folder each section is expected to scan under the variables set above; trashed items lie
    // in "Trash/files" below the data folder.
    [[nodiscard]] std::vector<Section> sections() const {
        return {{AppSection::junk, (folder / "cache").string()},
                {AppSection::trash, (folder / "data/Trash/files").string()},
                {AppSection::downloads, (folder / "home/Downloads").string()}};
    }

    testsupport::ScopedEnvironment environment;
};

TEST_F(NavigationTests, QuickCategorySectionsScanTheirFolders) {
    for (const Section& c : sections()) {
        // The folder has to exist: navigate() answers for a missing one with an empty result and
        // no scan.
        std::filesystem::create_directories(c.path);
        makeStore();
        // Hold keeps the scan running until release(), so the second navigate() below meets a scan
        // in progress.
        scanner->enqueue({{FakeScanner::Hold{}}, resultOf(dir(c.path, {}))});
        store->navigate(c.section);
        EXPECT_EQ(store->section(), c.section);
        ASSERT_TRUE(spinUntil([&] { return scanner->isHolding(); }));
        EXPECT_EQ(scanner->calls().back().targetPath, c.path);
        // Again while it runs: nothing more starts.
        store->navigate(c.section);
        spinFor(std::chrono::milliseconds{10});
        EXPECT_EQ(scanner->callCount(), 1U);
        scanner->release();
        ASSERT_TRUE(spinUntil([&] { return !store->scanTask(); }));
        // The store goes first, then the scanner is replaced, so callCount() starts at 0 and the
        // next store takes the new one from `dependencies`.
        store.reset();
        scanner = std::make_shared<FakeScanner>();
        dependencies.scanner = scanner;
    }
}

// A new account has no Trash, caches or Downloads folder yet: an empty section, not a failed scan.
TEST_F(NavigationTests, AMissingSectionFolderIsAnEmptyResult) {
    makeStore();
    ASSERT_TRUE(spinUntil([&] { return !store->isLoadingDashboard(); }));
    for (const Section& c : sections()) {
        // No folder was created, and the result is there as soon as navigate() returns: the checks
        // follow without spinning.
        store->navigate(c.section);
        EXPECT_EQ(store->section(), c.section);
        EXPECT_EQ(store->state(), ScanStore::State::finished()) << c.path;
        ASSERT_TRUE(store->result());
        EXPECT_EQ(store->result()->targetPath, c.path);
        EXPECT_EQ(store->result()->root.path, c.path);
        EXPECT_EQ(store->result()->root.kind, NodeKind::dir);
        EXPECT_TRUE(store->result()->root.isComplete);
        EXPECT_EQ(store->result()->totalSize, 0U);
        EXPECT_EQ(store->focusedNode()->path, c.path);
        EXPECT_EQ(store->selectedPath(), c.path);
        EXPECT_FALSE(store->scanTask());
    }
    // Gives a scan started by mistake the time to appear in callCount().
    spinFor(std::chrono::milliseconds{20});
    EXPECT_EQ(scanner->callCount(), 0U);
    EXPECT_TRUE(notifier->posted.empty());
    EXPECT_TRUE(store->recentScans().empty()) << "nothing was scanned, so nothing is saved";
}

TEST_F(NavigationTests, OverviewRefreshesAgainAndOtherSectionsOnlySwitch) {
    makeStore();
    ASSERT_TRUE(spinUntil([&] { return !store->isLoadingDashboard(); }));
    SignalCounter sectionChanges{*store, &ScanStore::sectionChanged};
    // Home is the section already shown, so there is no section signal, yet the dashboard is
    // refreshed.
    store->navigate(AppSection::home);
    EXPECT_EQ(sectionChanges.count, 0);
    EXPECT_TRUE(store->isLoadingDashboard());
    ASSERT_TRUE(
        spinUntil([&] { return tallisk->overviewCalls.load() == 2 && !store->isLoadingDashboard(); }));
    // Walk 1 came from start-up and walk 2 from navigating home; these sections must leave the
    // count at 2.
    for (const auto section : {AppSection::smartScan, AppSection::duplicates, AppSection::analyzer}) {
        store->navigate(section);
        EXPECT_EQ(store->section(), section);
    }
    EXPECT_EQ(scanner->callCount(), 0U);
    EXPECT_FALSE(store->smartScanTask());
    EXPECT_EQ(tallisk->overviewCalls.load(), 2);
}

TEST_F(NavigationTests, OldAndLargeOpensTheNewestSavedScanOfExactlyTheHomeFolder) {
    const std::string home = realHomeDirectoryURL();
    makeStore();
    // Saved scans: the home folder, then one of its path with a trailing "/" (newer, not matching).
    scanToEnd(home, {{}, resultOf(dir(home, {file(home + "/a", 5)}))});
    // The newest scan stands first in the list, so the id is taken before later scans push it
    // down.
    const std::string homeScan = store->recentScans().front().id;
    scanToEnd(home + "/", {{}, resultOf(dir(home + "/", {file(home + "/b", 6)}))});
    // Makes another scan the shown result, so that navigate() has something to replace.
    scanToEnd("/elsewhere", {{}, resultOf(dir("/elsewhere", {file("/elsewhere/c", 7)}))});

    store->navigate(AppSection::oldLarge);
    EXPECT_EQ(store->section(), AppSection::oldLarge);
    ASSERT_TRUE(store->result());
    EXPECT_EQ(store->result()->scanId, homeScan);
    EXPECT_EQ(store->resultSource(), ScanStore::ResultSource::recentSnapshot);

    SignalCounter resultChanges{*store, &ScanStore::resultChanged};
    store->navigate(AppSection::oldLarge); // already the home scan: kept
    EXPECT_EQ(resultChanges.count, 0);
}

TEST_F(NavigationTests, OldAndLargeWithoutASavedHomeScanKeepsTheResult) {
    makeStore();
    // The one scan saved here is of another folder, so there is no home scan to open.
    scanToEnd("/elsewhere", {{}, resultOf(dir("/elsewhere", {file("/elsewhere/c", 7)}))});
    const std::string shown = store->result()->scanId;
    store->navigate(AppSection::oldLarge);
    EXPECT_EQ(store->result()->scanId, shown);
}

} // namespace
} // namespace sorvane
