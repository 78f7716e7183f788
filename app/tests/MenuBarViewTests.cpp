#include "AppWindowFixture.h"

#include <QTest>
#include <sorvane/app/MenuBarView.h>

namespace sorvane::testsupport {
namespace {

class MenuBarViewTests : public AppWindowFixture {
protected:
    // The shown items' texts, separators as "-", lines that cannot be chosen in brackets.
    static QStringList items(const QMenu& menu) {
        QStringList shown;
        for (const QAction* action : menu.actions()) {
            if (!action->isVisible()) {
                continue;
            }
            if (action->isSeparator()) {
                shown.push_back(QStringLiteral("-"));
            } else {
                shown.push_back(action->isEnabled() ? action->text()
                                                    : QLatin1Char('[') + action->text() + QLatin1Char(']'));
            }
        }
        return shown;
    }
    static QAction* item(const QMenu& menu, const char* name) {
        return menu.findChild<QAction*>(QLatin1String(name));
    }
};

TEST_F(MenuBarViewTests, ItemsFollowAScan) {
    makeStore();
    int opened = 0;
    int settingsOpened = 0;
    MenuBarView menu{*store, {[&] { ++opened; }, [&] { ++settingsOpened; }}};
    MountedVolume root;
    root.name = "Disk";
    root.path = "/";
    root.totalCapacity = 500'000'000'000;
    root.availableCapacity = 180'000'000'000;
    MountedVolume other = root;
    other.path = "/media/other";
    store->setMountedVolumes({other, root});
    EXPECT_EQ(items(menu), (QStringList{"Open Sorvane", "-", "Smart Scan", "Scan Home", "-",
                                        "[180 GB available]", "-", "Settings\u2026", "Quit Sorvane"}));

    item(menu, "traySmartScan")->trigger();
    EXPECT_EQ(store->section(), AppSection::smartScan);
    EXPECT_EQ(opened, 1);
    item(menu, "traySettings")->trigger();
    EXPECT_EQ(settingsOpened, 1);

    store->setMountedVolumes({other});
    startHeldScan();
    EXPECT_EQ(items(menu), (QStringList{"Open Sorvane", "-", "[Scanning\u2026]", "Pause Scan", "Cancel Scan",
                                        "-", "Settings\u2026", "Quit Sorvane"}));
    item(menu, "trayPauseOrResume")->trigger();
    EXPECT_TRUE(store->isPaused());
    EXPECT_EQ(item(menu, "trayPauseOrResume")->text(), QStringLiteral("Resume Scan"));
    item(menu, "trayPauseOrResume")->trigger();
    EXPECT_FALSE(store->isPaused());
    item(menu, "trayCancel")->trigger();
    EXPECT_EQ(item(menu, "traySmartScan")->text(), QStringLiteral("Smart Scan"));
    scanner->release();

    item(menu, "trayOpen")->trigger();
    EXPECT_EQ(store->section(), AppSection::home);
    EXPECT_EQ(opened, 2);
}

// The highlighted "Cancel Scan" keeps its highlight, and its click, while a progress record arrives
// between the press and the release.
TEST_F(MenuBarViewTests, CancelHeldWhileProgressArrivesStillCancels) {
    makeStore();
    MenuBarView menu{*store, {[] {}, [] {}}};
    std::filesystem::create_directories(folder / "target");
    const auto record = [](std::uint64_t files) {
        return ScanProgress{"", files, 3, files * 5000, "/t", false, false};
    };
    scanner->enqueue(
        {{FakeScanner::Hold{}, record(500), FakeScanner::Hold{}, record(512), FakeScanner::Hold{}},
         resultOf(dir((folder / "target").string(), {}))});
    store->startScan((folder / "target").string(), AppSection::analyzer);
    ASSERT_TRUE(spinUntil([&] { return scanner->isHolding(); }));
    scanner->release();
    ASSERT_TRUE(spinUntil([&] { return store->progress().has_value(); }));
    menu.popup(QPoint{0, 0});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QAction* cancel = item(menu, "trayCancel");
    const QPoint at = menu.actionGeometry(cancel).center();
    QTest::mouseMove(&menu, at);
    QTest::mousePress(&menu, Qt::LeftButton, {}, at);
    EXPECT_EQ(menu.activeAction(), cancel);

    scanner->release();
    ASSERT_TRUE(spinUntil([&] { return store->progress() && store->progress()->files == 512; }));
    EXPECT_EQ(items(menu).mid(2, 2), (QStringList{"[Scanning 512 files]", "[2.6 MB]"}));
    EXPECT_EQ(item(menu, "trayCancel"), cancel);
    EXPECT_EQ(menu.activeAction(), cancel);
    QTest::mouseRelease(&menu, Qt::LeftButton, {}, at);
    EXPECT_TRUE(spinUntil([&] { return store->state() == ScanStore::State::idle(); }));
    ASSERT_TRUE(spinUntil([&] { return !store->scanTask(); }));
}

} // namespace
} // namespace sorvane::testsupport
