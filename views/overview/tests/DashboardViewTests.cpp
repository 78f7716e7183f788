#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <StoreTestSupport.h>
#include <sorvane/core/Format.h>
#include <sorvane/store/RealHomeDirectory.h>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/WorkspaceBadge.h>
#include <sorvane/views/kit/WorkspaceLegend.h>
#include <sorvane/views/overview/CleanupCardButton.h>
#include <sorvane/views/overview/DashboardView.h>
#include <sorvane/views/overview/FreeSpaceHistoryChart.h>

namespace sorvane::testsupport {
namespace {

constexpr std::uint64_t GB = 1'000'000'000;

class DashboardViewTests : public StoreFixture {
protected:
    // A store whose first dashboard refresh has finished, and the screen over it.
    DashboardView& makeView() {
        makeStore();
        EXPECT_TRUE(spinUntil([&] { return !store->isLoadingDashboard(); }));
        view = std::make_unique<DashboardView>(*store);
        view->resize(1400, 1000);
        view->show();
        settle();
        return *view;
    }
    static void settle() { spinFor(std::chrono::milliseconds{30}); }

    template <class T = QWidget> T* find(const char* name) const {
        return view->findChild<T*>(QString::fromLatin1(name));
    }
    QString text(const char* name) const {
        if (auto* label = find<QLabel>(name)) {
            return label->text();
        }
        if (auto* elided = find<ElidedLabel>(name)) {
            return elided->text();
        }
        return QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }
    QString cardText(const char* card, const char* label) const {
        auto* button = find<CleanupCardButton>(card);
        return button ? button->findChild<QLabel*>(QString::fromLatin1(label))->text() : QString{};
    }
    void click(const char* name) {
        auto* button = find<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
        settle();
    }
    // Scans the real home folder through the fake scanner, so that the index holds a Home scan.
    void saveHomeScan() {
        const std::string home = realHomeDirectoryURL();
        auto result = resultOf(dir(home, {file(home + "/a.bin", 3 * GB)}), 12345);
        result.scannedAt = 0;
        scanToEnd(home, {{}, result});
        ASSERT_TRUE(spinUntil([&] { return !store->recentScans().empty(); }));
        store->setSection(AppSection::home);
        settle();
    }
    void holdNextScan() {
        scanner->enqueue({{FakeScanner::Hold{}}, resultOf(dir(realHomeDirectoryURL(), {}))});
    }

    // A mount or unmount: the provider lists the volumes and the store takes them in.
    void mount(std::vector<MountedVolume> mounted) {
        volumes->volumes = mounted;
        store->setMountedVolumes(std::move(mounted));
    }
    // As the user submits the field: a key press, not a call.
    static void pressReturn(QLineEdit& field) {
        QKeyEvent press{QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier};
        QCoreApplication::sendEvent(&field, &press);
        QKeyEvent release{QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier};
        QCoreApplication::sendEvent(&field, &release);
    }

    std::unique_ptr<DashboardView> view;
};

TEST_F(DashboardViewTests, HeaderActionsCallTheStore) {
    makeView();
    // The refresh the screen starts by itself ends first, so it cannot be taken for the button's.
    ASSERT_TRUE(spinUntil([&] { return !store->isLoadingDashboard(); }));
    const int refreshes = tallisk->overviewCalls.load();
    click("overview.refresh");
    EXPECT_TRUE(spinUntil([&] { return tallisk->overviewCalls.load() > refreshes; }));

    click("overview.chooseFolder");
    EXPECT_EQ(picker->panels.size(), 1U);

    // Without a Home scan the search asks for a folder and keeps its text.
    auto* search = find<QLineEdit>("overview.search");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->placeholderText(), QStringLiteral("Search files"));
    search->setText(QStringLiteral("report"));
    pressReturn(*search);
    EXPECT_EQ(picker->panels.size(), 2U);
    EXPECT_EQ(search->text(), QStringLiteral("report"));

    holdNextScan();
    click("overview.scanHome");
    ASSERT_TRUE(spinUntil([&] { return scanner->isHolding(); }));
    EXPECT_EQ(scanner->calls().back().targetPath, realHomeDirectoryURL());
    settle();
    EXPECT_FALSE(find<QPushButton>("overview.scanHome")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("overview.chooseFolder")->isEnabled());
    EXPECT_TRUE(find<QPushButton>("overview.refresh")->isEnabled());
    EXPECT_TRUE(search->isEnabled());
    store->cancelScan();
    settle();
    EXPECT_TRUE(find<QPushButton>("overview.scanHome")->isEnabled());
}

TEST_F(DashboardViewTests, RefreshIsDisabledWhileTheDashboardLoads) {
    tallisk->overviewGate.close();
    makeStore();
    view = std::make_unique<DashboardView>(*store);
    settle();
    EXPECT_FALSE(find<QPushButton>("overview.refresh")->isEnabled());
    tallisk->overviewGate.open();
    ASSERT_TRUE(spinUntil([&] { return !store->isLoadingDashboard(); }));
    settle();
    EXPECT_TRUE(find<QPushButton>("overview.refresh")->isEnabled());
}

TEST_F(DashboardViewTests, StorageCardShowsTheVolumesFigures) {
    volumes->volumes = {volume("Root", "/", VolumeFileSystem::unknown, 1000 * GB, 50 * GB)};
    QuickCategory junk;
    junk.key = "junk";
    junk.bytes = 2 * GB;
    junk.allocated = 2 * GB;
    junk.itemCount = 12345;
    tallisk->setCategories({junk});
    makeView();

    EXPECT_EQ(text("overview.volumeName"), QStringLiteral("Root · Unknown"));
    EXPECT_EQ(find<WorkspaceBadge>("overview.percentFull")->title(), QStringLiteral("95% full"));
    EXPECT_EQ(text("overview.available"), qtText(formatByteCount(50 * GB)));
    EXPECT_EQ(text("overview.ofTotal"), QStringLiteral("available of ") + qtText(formatByteCount(1000 * GB)));
    EXPECT_EQ(text("overview.reclaimCaption"), QStringLiteral("Ready to review"));
    // The home folder lies on "/" here, so the junk counts as reclaimable.
    EXPECT_EQ(text("overview.headlineReclaimable"),
              QStringLiteral("up to ") + qtText(formatByteCount(2 * GB)));
    auto* home = find<WorkspaceLegend>("overview.legend.home");
    EXPECT_EQ(home->value(), QStringLiteral("Not scanned yet"));
    EXPECT_FALSE(home->toolTip().isEmpty());
    EXPECT_EQ(find<WorkspaceLegend>("overview.legend.reclaimable")->value(), qtText(formatByteCount(0)));
    EXPECT_EQ(cardText("overview.card.junk", "size"), qtText(formatByteCount(2 * GB)));
    EXPECT_EQ(cardText("overview.card.junk", "detail"), QStringLiteral("12345 items"));
    EXPECT_EQ(cardText("overview.card.downloads", "callToAction"), QStringLiteral("Scan →"));

    // Run Smart Scan opens its section with the scan starting, and cannot start a second one.
    tallisk->smartScanGate.close();
    click("overview.runSmartScan");
    EXPECT_EQ(store->section(), AppSection::smartScan);
    EXPECT_TRUE(store->smartScanProgress().has_value());
    EXPECT_FALSE(find<QPushButton>("overview.runSmartScan")->isEnabled());
    tallisk->smartScanGate.open();
    ASSERT_TRUE(spinUntil([&] { return store->smartScanResult().has_value(); }));
    settle();
    EXPECT_EQ(text("overview.reclaimCaption"), QStringLiteral("Safe to reclaim now"));
    EXPECT_EQ(text("overview.headlineReclaimable"), QStringLiteral("up to ") + qtText(formatByteCount(0)));
}

TEST_F(DashboardViewTests, PickerShowsWithTwoVolumesAndTheCardFollowsTheChoice) {
    const auto root = volume("Root", "/", VolumeFileSystem::unknown, 100 * GB, 10 * GB);
    const auto usb = volume("USB <b>", "/media/usb", VolumeFileSystem::exfat, 64 * GB, 32 * GB);
    volumes->volumes = {root};
    makeView();
    EXPECT_EQ(find("overview.diskPicker"), nullptr);
    EXPECT_EQ(text("overview.volumeName"), QStringLiteral("Root · Unknown"));

    mount({root, usb});
    ASSERT_TRUE(spinUntil([&] { return find("overview.diskPicker") != nullptr; }));
    auto* picker = find<QComboBox>("overview.diskPicker");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->currentIndex(), -1);
    EXPECT_EQ(picker->placeholderText(), QStringLiteral("Root")) << "the card's volume, not a blank";
    EXPECT_EQ(picker->itemText(1), QStringLiteral("USB <b>"));
    picker->setCurrentIndex(1);
    Q_EMIT picker->activated(1);
    ASSERT_TRUE(spinUntil([&] { return text("overview.volumeName") == QStringLiteral("USB <b> · exFAT"); }));
    EXPECT_EQ(find<QComboBox>("overview.diskPicker")->currentIndex(), 1);
    // Not the home folder's volume: nothing to reclaim here.
    EXPECT_EQ(text("overview.headlineReclaimable"), QStringLiteral("up to ") + qtText(formatByteCount(0)));

    // Unmounted: back to the home folder's volume, and the choice returns with the volume.
    mount({root});
    ASSERT_TRUE(spinUntil([&] { return find("overview.diskPicker") == nullptr; }));
    EXPECT_EQ(text("overview.volumeName"), QStringLiteral("Root · Unknown"));
    mount({root, usb});
    EXPECT_TRUE(spinUntil([&] { return text("overview.volumeName") == QStringLiteral("USB <b> · exFAT"); }));
}

TEST_F(DashboardViewTests, NoVolumesLeaveOutTheStorageCardOnly) {
    makeView();
    EXPECT_EQ(find("overview.storageSummary"), nullptr);
    EXPECT_EQ(find("overview.diskPicker"), nullptr);
    EXPECT_NE(find("overview.cleanupCards"), nullptr);
    EXPECT_NE(find("overview.historyPlaceholder"), nullptr);
    EXPECT_NE(find("overview.lastScanCard"), nullptr);
    EXPECT_EQ(find("overview.homeAccessCard"), nullptr);
}

TEST_F(DashboardViewTests, CleanupCardsOpenTheirSections) {
    makeView();
    EXPECT_EQ(cardText("overview.card.junk", "biggestWin"), QStringLiteral("Biggest win"));
    for (const auto& [card, section] : {std::pair{"overview.card.duplicates", AppSection::duplicates},
                                        std::pair{"overview.card.oldLarge", AppSection::oldLarge},
                                        std::pair{"overview.card.junk", AppSection::junk}}) {
        store->setSection(AppSection::home);
        settle();
        click(card);
        EXPECT_EQ(store->section(), section) << card;
        ASSERT_TRUE(spinUntil([&] { return !store->scanTask(); }));
    }
}

TEST_F(DashboardViewTests, LastScanCardReopensTheSavedScanOrRescansHome) {
    volumes->volumes = {volume("Root", "/", VolumeFileSystem::unknown, 100 * GB, 10 * GB)};
    makeView();
    EXPECT_EQ(find("overview.openResults"), nullptr);
    holdNextScan();
    click("overview.lastScan.scanHome");
    ASSERT_TRUE(spinUntil([&] { return scanner->isHolding(); }));
    EXPECT_EQ(scanner->calls().back().targetPath, realHomeDirectoryURL());
    store->cancelScan();
    settle();

    saveHomeScan();
    EXPECT_EQ(text("overview.lastScanFolder"), QStringLiteral("~"));
    EXPECT_EQ(find<WorkspaceBadge>("overview.lastScanAge")->title(), QStringLiteral("Unknown"));
    EXPECT_EQ(find<QWidget>("overview.metric.size")->findChild<ElidedLabel*>(QStringLiteral("value"))->text(),
              qtText(formatByteCount(3 * GB)));
    EXPECT_EQ(cardText("overview.card.oldLarge", "detail"), QStringLiteral("From your saved scan"));
    EXPECT_EQ(find<WorkspaceLegend>("overview.legend.home")->value(), qtText(formatByteCount(3 * GB)));

    click("overview.openResults");
    EXPECT_EQ(store->section(), AppSection::analyzer);
    EXPECT_EQ(store->result()->targetPath, realHomeDirectoryURL());

    holdNextScan();
    click("overview.rescanHome");
    ASSERT_TRUE(spinUntil([&] { return scanner->isHolding(); }));
    EXPECT_EQ(scanner->calls().back().targetPath, realHomeDirectoryURL());
    settle();
    EXPECT_FALSE(find<QPushButton>("overview.rescanHome")->isEnabled());
    EXPECT_TRUE(find<QPushButton>("overview.openResults")->isEnabled());
    store->cancelScan();
}

TEST_F(DashboardViewTests, SearchWithAHomeScanOpensItWithTheQuery) {
    makeView();
    saveHomeScan();
    auto* search = find<QLineEdit>("overview.search");
    search->setText(QStringLiteral(" pdf "));
    pressReturn(*search);
    settle();
    EXPECT_EQ(store->section(), AppSection::analyzer);
    EXPECT_EQ(store->filter().query, " pdf ");
    EXPECT_TRUE(picker->panels.empty());
}

TEST_F(DashboardViewTests, AccessCardShowsOnlyInTheSandboxWithoutHomeAccess) {
    const SandboxEnvironment sandbox;
    makeView();
    ASSERT_NE(find("overview.homeAccessCard"), nullptr);
    const int refreshes = tallisk->overviewCalls.load();
    click("overview.chooseHomeFolder");
    EXPECT_EQ(picker->panels.size(), 1U);
    EXPECT_TRUE(spinUntil([&] { return tallisk->overviewCalls.load() == refreshes + 1; }));
}

TEST(FreeSpaceHistoryChartTests, ScaleStepsReachTheHighestValueAndTheRule) {
    struct Case {
        double highest;
        std::vector<double> ticks;
    };
    const std::vector<Case> cases{
        {0, {0, 5, 10}},
        {3, {0, 5, 10}},
        {37, {0, 10, 20, 30, 40}},
        {180, {0, 50, 100, 150, 200}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FreeSpaceHistoryChart::gigabyteTicks(c.highest), c.ticks) << c.highest;
    }
}

TEST(FreeSpaceHistoryChartTests, PaintsTheAreaAndLineOffscreen) {
    const Date day = DashboardModel::parseDay("2026-12-01").value();
    FreeSpaceHistoryChart chart{
        {{day + std::chrono::days{7}, 40}, {day, 60}, {day + std::chrono::days{14}, 20}}};
    EXPECT_EQ(chart.points().front().x, day); // drawn by date
    chart.resize(600, 200);
    const QImage image = chart.grab().toImage();
    int blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            blue += pixel.blue() > 200 && pixel.red() < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(blue, 100);
}

} // namespace
} // namespace sorvane::testsupport
