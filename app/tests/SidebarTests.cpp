#include "AppWindowFixture.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <functional>
#include <sorvane/app/BusySpinner.h>
#include <sorvane/app/SidebarModel.h>
#include <sorvane/app/SidebarView.h>
#include <sorvane/core/Format.h>
#include <sorvane/core/Paths.h>
#include <sorvane/services/platform/MountInfo.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane::testsupport {
namespace {

MountedVolume volume(std::string name, std::string path, std::optional<std::uint64_t> total,
                     std::optional<std::uint64_t> available,
                     VolumeFileSystem fileSystem = VolumeFileSystem::apfs) {
    MountedVolume shown;
    shown.name = std::move(name);
    shown.path = std::move(path);
    shown.totalCapacity = total;
    shown.availableCapacity = available;
    shown.fileSystem = fileSystem;
    return shown;
}

TEST(SidebarModelTests, DurationsAndRates) {
    const std::vector<std::pair<double, std::string>> durations{
        {0, "0s"},       {59.4, "59s"},   {59.5, "1m 0s"}, {3599, "59m 59s"},
        {3600, "1h 0m"}, {7325, "2h 2m"}, {2.5, "3s"}};
    for (const auto& [seconds, text] : durations) {
        EXPECT_EQ(SidebarModel::durationString(seconds), text) << seconds;
    }
    const std::vector<std::pair<double, std::string>> rates{
        {1234.5, "1235"}, {100, "100"}, {12, "12.0"}, {99.94, "99.9"}, {99.96, "100.0"}};
    for (const auto& [rate, text] : rates) {
        EXPECT_EQ(SidebarModel::rateString(rate), text) << rate;
    }
}

TEST(SidebarModelTests, CapacityFractionsAndSummaries) {
    EXPECT_EQ(SidebarModel::usedFraction(volume("A", "/a", 1000, 250)), 0.75);
    EXPECT_EQ(SidebarModel::usedFraction(volume("A", "/a", 100, 100)), 0);
    EXPECT_FALSE(SidebarModel::capacitiesKnown(volume("A", "/a", 100, 200)));
    EXPECT_EQ(SidebarModel::capacitySummary(volume("A", "/a", 100, 200)), std::nullopt);
    EXPECT_EQ(SidebarModel::capacitySummary(volume("A", "/a", 1000, 250)), "750 bytes of 1 KB");
    auto network = volume("N", "/n", std::nullopt, std::nullopt, VolumeFileSystem::network);
    network.isLocal = false;
    EXPECT_EQ(SidebarModel::fileSystemLine(network), "Network  Network");
    EXPECT_EQ(SidebarModel::volumeSymbol(volume("R", "/", 1, 1)), "internaldrive");
    EXPECT_EQ(SidebarModel::volumeSymbol(volume("E", "/media/e", 1, 1)), "externaldrive");
}

class SidebarTests : public AppWindowFixture {
protected:
    static std::vector<QAbstractButton*> volumeRows(const SidebarView& sidebar) {
        std::vector<QAbstractButton*> rows;
        for (auto* row : sidebar.widget()->findChildren<QAbstractButton*>(QStringLiteral("volumeRow"))) {
            rows.push_back(row);
        }
        return rows;
    }
    static QAbstractButton* control(const SidebarView& sidebar, const char* name) {
        return sidebar.widget()->findChild<QAbstractButton*>(QLatin1String(name));
    }
    static QString status(const SidebarView& sidebar) {
        return sidebar.widget()->findChild<QLabel*>(QStringLiteral("sidebarStatus"))->text();
    }
    static bool shown(const SidebarView& sidebar, const char* name) {
        const auto* widget = sidebar.widget()->findChild<QWidget*>(QLatin1String(name));
        return widget != nullptr && widget->isVisibleTo(&sidebar);
    }
    // A scan that sends `record` after the first release and then holds again until the next.
    void startScanWithProgress(ScanProgress record) {
        std::filesystem::create_directories(folder / "target");
        scanner->enqueue({{FakeScanner::Hold{}, std::move(record), FakeScanner::Hold{}},
                          resultOf(dir((folder / "target").string(), {}))});
        store->startScan((folder / "target").string(), AppSection::analyzer);
        ASSERT_TRUE(spinUntil([&] { return scanner->isHolding(); }));
    }
    // The menu a right click on the row opens, as the window sends it (also to a disabled row).
    static QMenu* openMenu(QAbstractButton& row) {
        QContextMenuEvent event{QContextMenuEvent::Mouse, row.rect().center(),
                                row.mapToGlobal(row.rect().center())};
        QApplication::sendEvent(&row, &event);
        return row.window()->findChild<QMenu*>(QStringLiteral("volumeMenu"));
    }
    static QAction* menuItem(const QMenu& menu, const char* name) {
        return menu.findChild<QAction*>(QLatin1String(name));
    }
    static ScanProgress record(std::uint64_t files, bool waiting = false) {
        ScanProgress progress{"", files, 2, files * 1000, "/data/slow folder", false, false};
        if (waiting) {
            progress.waiting = true;
        }
        return progress;
    }
};

TEST_F(SidebarTests, VolumesInTheStoresOrderAndAVanishingVolume) {
    makeStore();
    store->setMountedVolumes(
        {volume("Zed", "/media/zed", 1000, 250), volume("Alpha", "/media/alpha", 100, 200)});
    SidebarView sidebar{*store};
    auto rows = volumeRows(sidebar);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0]->accessibleName(), QStringLiteral("Zed"));
    EXPECT_EQ(rows[1]->accessibleName(), QStringLiteral("Alpha"));
    EXPECT_EQ(rows[0]->findChildren<QWidget*>(QStringLiteral("capacityBar")).size(), 1);
    EXPECT_TRUE(rows[1]->findChildren<QWidget*>(QStringLiteral("capacityBar")).isEmpty());

    store->setMountedVolumes({volume("Alpha", "/media/alpha", 100, 200)});
    settle();
    rows = volumeRows(sidebar);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0]->accessibleName(), QStringLiteral("Alpha"));
    store->setMountedVolumes({});
    settle();
    EXPECT_TRUE(volumeRows(sidebar).empty());
    EXPECT_EQ(status(sidebar), QStringLiteral("Ready"));
}

TEST_F(SidebarTests, ScanControlsFollowAScan) {
    makeStore();
    store->setMountedVolumes({volume("Data", "/media/data", 1000, 250)});
    SidebarView sidebar{*store};

    EXPECT_FALSE(shown(sidebar, "sidebarPauseOrResume"));
    EXPECT_TRUE(control(sidebar, "sidebarHomeFolder")->isEnabled());

    startHeldScan();
    EXPECT_EQ(status(sidebar), QStringLiteral("Scanning"));
    EXPECT_FALSE(volumeRows(sidebar)[0]->isEnabled());
    EXPECT_FALSE(control(sidebar, "sidebarChooseFolder")->isEnabled());
    control(sidebar, "sidebarPauseOrResume")->click();
    EXPECT_TRUE(store->isPaused());
    EXPECT_EQ(status(sidebar), QStringLiteral("Paused"));
    EXPECT_EQ(control(sidebar, "sidebarPauseOrResume")->text(), QStringLiteral("Resume"));
    control(sidebar, "sidebarCancel")->click();
    settle();
    EXPECT_EQ(status(sidebar), QStringLiteral("Ready"));
    EXPECT_FALSE(shown(sidebar, "sidebarPauseOrResume"));
    EXPECT_TRUE(volumeRows(sidebar)[0]->isEnabled());
    scanner->release();
}

// A press on Pause or Cancel, then a store change while the button is held, then the release: the
// button pressed is still there, so the release acts.
TEST_F(SidebarTests, AButtonHeldWhileTheFiguresMoveStillActsOnRelease) {
    struct Case {
        const char* name;
        const char* button;
        std::function<void()> change;
        std::function<bool()> acted;
    };
    const auto progressRecord = [this] {
        scanner->release();
        ASSERT_TRUE(spinUntil([&] { return store->progress().has_value(); }));
    };
    const auto newEstimate = [this] {
        ScanProgressEstimate estimate;
        estimate.filesPerSecond = 420;
        estimate.elapsedSeconds = 3;
        access().setProgressEstimate(estimate);
    };
    const auto elapsedTick = [this] { access().resumeElapsedClock(7000); };
    const auto cancelled = [this] {
        return spinUntil([&] { return store->state() == ScanStore::State::idle(); });
    };
    const auto paused = [this] { return store->isPaused(); };
    const std::vector<Case> cases{
        {"cancel over a progress record", "sidebarCancel", progressRecord, cancelled},
        {"cancel over a new estimate", "sidebarCancel", newEstimate, cancelled},
        {"cancel over the elapsed clock", "sidebarCancel", elapsedTick, cancelled},
        {"pause over a progress record", "sidebarPauseOrResume", progressRecord, paused},
        {"pause over a new estimate", "sidebarPauseOrResume", newEstimate, paused},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        makeStore();
        SidebarView sidebar{*store};
        sidebar.resize(320, 900);
        sidebar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sidebar));
        startScanWithProgress(record(10));
        QAbstractButton* button = control(sidebar, testCase.button);
        ASSERT_TRUE(button->isVisible());
        // Through the window, as the desktop delivers them: the release goes to whatever is under the
        // pointer by then.
        const QPoint at = button->mapTo(&sidebar, button->rect().center());
        QTest::mousePress(sidebar.windowHandle(), Qt::LeftButton, {}, at);
        testCase.change();
        settle();
        QTest::mouseRelease(sidebar.windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(testCase.acted());
        store->cancelScan();
        ASSERT_TRUE(spinUntil([&] { return !store->scanTask(); }));
    }
}

TEST_F(SidebarTests, LiveFiguresChangeInPlaceAndShowTheWaitingFolder) {
    makeStore();
    SidebarView sidebar{*store};
    sidebar.show();
    startScanWithProgress(record(10, true));
    scanner->release();
    ASSERT_TRUE(spinUntil([&] { return store->progress().has_value(); }));
    ScanProgressEstimate estimate;
    estimate.filesPerSecond = 12;
    estimate.bytesPerSecond = 2500.9;
    estimate.elapsedSeconds = 61;
    access().setProgressEstimate(estimate);
    auto* files = sidebar.widget()
                      ->findChild<QWidget*>(QStringLiteral("sidebarProgress"))
                      ->findChild<QWidget*>(QStringLiteral("metric.Files"));
    EXPECT_EQ(files->findChild<QLabel*>(QStringLiteral("value"))->text(), QStringLiteral("10"));
    const auto value = [&](const char* row) {
        return sidebar.widget()
            ->findChild<QWidget*>(QLatin1String(row))
            ->findChild<QLabel*>(QStringLiteral("value"))
            ->text();
    };
    EXPECT_EQ(value("metric.Elapsed"), QStringLiteral("1m 1s"));
    EXPECT_EQ(value("metric.Files/sec"), QStringLiteral("12.0"));
    EXPECT_EQ(value("metric.Size accounted/sec"), qtText(formatByteCount(2500)) + QStringLiteral("/s"));
    EXPECT_TRUE(shown(sidebar, "sidebarWaiting"));
    auto* waitingPath = sidebar.widget()->findChild<QLabel*>(QStringLiteral("sidebarWaitingPath"));
    EXPECT_EQ(waitingPath->text(), QStringLiteral("/data/slow folder"));
    EXPECT_TRUE(waitingPath->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    EXPECT_TRUE(waitingPath->toolTip().contains(QStringLiteral("/data/slow folder")));
    EXPECT_TRUE(shown(sidebar, "busySpinner"));
    EXPECT_TRUE(sidebar.widget()->findChild<BusySpinner*>()->isTurning());

    // The next record updates the same row rather than a new one.
    store->cancelScan();
    ASSERT_TRUE(spinUntil([&] { return !store->scanTask(); }));
    EXPECT_EQ(sidebar.widget()
                  ->findChild<QWidget*>(QStringLiteral("sidebarProgress"))
                  ->findChild<QWidget*>(QStringLiteral("metric.Files")),
              files);
}

TEST_F(SidebarTests, TheStatusRowShowsASymbolOrTheSpinner) {
    makeStore();
    SidebarView sidebar{*store};
    auto* symbol = sidebar.widget()->findChild<QLabel*>(QStringLiteral("sidebarStatusSymbol"));
    ScanResult partial = resultOf(dir("/data", {}));
    partial.root.isComplete = false;
    struct Case {
        ScanStore::State state;
        std::optional<ScanResult> result;
        QString text;
        QString symbol; // empty: the spinner
        bool red;
    };
    const std::vector<Case> cases{
        {ScanStore::State::idle(), std::nullopt, "Ready", "checkmark.circle", false},
        {ScanStore::State::scanning(), std::nullopt, "Scanning", "", false},
        {ScanStore::State::finished(), resultOf(dir("/data", {})), "Complete", "checkmark.circle.fill",
         false},
        {ScanStore::State::finished(), partial, "Partial \u00b7 loads on open", "arrow.down.circle", false},
        {ScanStore::State::failed("Scanner stopped"), std::nullopt, "Scanner stopped",
         "exclamationmark.triangle", true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.text.toStdString());
        access().setResult(testCase.result);
        access().setState(testCase.state);
        EXPECT_EQ(status(sidebar), testCase.text);
        EXPECT_EQ(shown(sidebar, "busySpinner"), testCase.symbol.isEmpty());
        EXPECT_EQ(symbol->isVisibleTo(&sidebar), !testCase.symbol.isEmpty());
        if (!testCase.symbol.isEmpty()) {
            EXPECT_EQ(symbol->property("symbol").toString(), testCase.symbol);
            EXPECT_EQ(symbol->property("tint").value<QColor>() == QColor(255, 59, 48), testCase.red);
        }
    }
}

TEST_F(SidebarTests, VolumeRowsShowTheirTintAdviceAndSavedScanHelp) {
    makeStore();
    auto usb = volume("Stick", "/media/stick", 1000, 250, VolumeFileSystem::exfat);
    auto data = volume("Data", "/media/data", 1000, 250);
    store->setMountedVolumes({usb, data});
    SidebarView sidebar{*store};
    const auto rows = volumeRows(sidebar);
    ASSERT_EQ(rows.size(), 2U);
    const auto tint = [](QAbstractButton* row) {
        return row->findChild<QLabel*>(QStringLiteral("volumeSymbol"))->property("tint").value<QColor>();
    };
    EXPECT_EQ(tint(rows[0]), QColor(52, 199, 89));
    EXPECT_EQ(tint(rows[1]), WorkspaceStyle::muted());

    const auto advice = store->preflightAdvisor().advice(usb, std::nullopt);
    ASSERT_TRUE(advice.has_value());
    auto* adviceSymbol = rows[0]->findChild<QLabel*>(QStringLiteral("volumeAdviceSymbol"));
    ASSERT_NE(adviceSymbol, nullptr);
    const bool warning = advice->severity == ScanPreflightSeverity::warning;
    EXPECT_EQ(adviceSymbol->property("symbol").toString(),
              warning ? QStringLiteral("exclamationmark.triangle") : QStringLiteral("info.circle"));
    EXPECT_EQ(rows[0]->findChild<QLabel*>(QStringLiteral("volumeAdviceTitle"))->text(),
              qtText(advice->title));
    EXPECT_EQ(rows[1]->findChild<QLabel*>(QStringLiteral("volumeAdviceSymbol")), nullptr);
}

TEST_F(SidebarTests, TheResultSectionShowsTotalsSkippedFoldersAndCloudPaths) {
    makeStore();
    SidebarView sidebar{*store};
    struct Case {
        const char* name;
        bool complete;
        std::optional<std::vector<std::string>> cloud;
        std::uint64_t errors;
    };
    const std::vector<Case> cases{
        {"partial, two cloud folders, two errors", false, std::vector<std::string>{"/c/a <b>", "/c/b"}, 2},
        {"complete, an empty cloud list, no errors", true, std::vector<std::string>{}, 0},
        {"complete, no cloud list", true, std::nullopt, 0},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        ScanResult result = resultOf(dir("/data", {}, testCase.complete));
        result.skippedCloudPaths = testCase.cloud;
        result.errors = testCase.errors;
        access().setResult(result);
        auto* section = sidebar.widget()->findChild<QWidget*>(QStringLiteral("sidebarResult"));
        ASSERT_TRUE(section->isVisibleTo(&sidebar));
        EXPECT_EQ(section->findChild<QWidget*>(QStringLiteral("metric.Total"))
                      ->findChild<QLabel*>(QStringLiteral("label"))
                      ->text(),
                  testCase.complete ? QStringLiteral("Total") : QStringLiteral("Loaded"));
        const std::vector<std::string> cloud = testCase.cloud.value_or(std::vector<std::string>{});
        EXPECT_EQ(shown(sidebar, "sidebarCloudNote"), !cloud.empty());
        const auto paths = section->findChildren<QLabel*>(QStringLiteral("sidebarCloudPath"));
        ASSERT_EQ(paths.size(), static_cast<qsizetype>(cloud.size()));
        for (std::size_t index = 0; index < cloud.size(); ++index) {
            QLabel* path = paths[static_cast<qsizetype>(index)];
            EXPECT_EQ(path->text(), qtText(cloud[index]));
            EXPECT_EQ(path->textFormat(), Qt::PlainText);
            EXPECT_TRUE(path->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
            EXPECT_FALSE(path->toolTip().isEmpty());
        }
        EXPECT_EQ(shown(sidebar, "metric.Skipped"), testCase.errors > 0);
    }
    access().setResult(std::nullopt);
    EXPECT_FALSE(shown(sidebar, "sidebarResult"));
}

// A scan disables the rows, but their menus stay: the items follow their own conditions.
TEST_F(SidebarTests, TheMenuOfADisabledRowStaysAvailable) {
    makeStore();
    store->setMountedVolumes({volume("Data", "/media/data", 1000, 250)});
    SidebarView sidebar{*store};
    sidebar.show();
    startHeldScan();
    QAbstractButton* row = volumeRows(sidebar)[0];
    ASSERT_FALSE(row->isEnabled());
    QMenu* menu = openMenu(*row);
    ASSERT_NE(menu, nullptr);
    QAction* reveal = menuItem(*menu, "volumeMenuReveal");
    EXPECT_EQ(reveal->text(), QStringLiteral("Show in File Manager"));
    EXPECT_TRUE(reveal->isEnabled());
    EXPECT_EQ(menuItem(*menu, "volumeMenuRescan")->text(), QStringLiteral("Full Scan Again"));
    EXPECT_FALSE(menuItem(*menu, "volumeMenuRescan")->isEnabled());
    menu->close();
    settle();

    store->cancelScan();
    ASSERT_TRUE(spinUntil([&] { return !store->scanTask(); }));
    scanner->release();
    ASSERT_TRUE(row->isEnabled());
    menu = openMenu(*row);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menuItem(*menu, "volumeMenuRescan")->isEnabled());
    menu->close();
}

// A mount point whose name is not UTF-8 (a drive labelled in Latin-1): shown with the byte escaped, as
// every such name is, scanned by its own bytes, and its saved scan found again.
TEST_F(SidebarTests, AMountPointThatIsNotUtf8IsShownEscapedScannedByItsBytesAndItsScanKept) {
    makeStore();
    const std::string path =
        platform::parseMountInfo("1 0 8:1 / /media/me/caf\\351 rw - ext4 /dev/sdb1 rw\n").at(0).mountPoint;
    ASSERT_EQ(path, "/media/me/caf\xE9");
    store->setMountedVolumes({volume("caf\xE9", path, 1000, 250)});
    SidebarView sidebar{*store};
    sidebar.show();
    const auto rows = volumeRows(sidebar);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0]->accessibleName(), QStringLiteral("caf\\xE9"));
    // The helper reports the folder in its escaped form, as it reports every such name.
    scanner->enqueue({{}, resultOf(dir(paths::escapedPath(path), {}))});
    QTest::mouseClick(rows[0], Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return scanner->callCount() == 1; }));
    EXPECT_EQ(scanner->calls()[0].targetPath, path);
    ASSERT_TRUE(spinUntil([&] { return !store->scanTask() && !store->recentScans().empty(); }));
    store->setMountedVolumes({volume("caf\xE9", path, 1000, 250)}); // listed again by the next refresh
    settle();
    EXPECT_NE(volumeRows(sidebar).at(0)->findChild<QLabel*>(QStringLiteral("volumeRecent")), nullptr);
}

} // namespace
} // namespace sorvane::testsupport
