#include "AppWindowFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <sorvane/app/SidebarModel.h>
#include <sorvane/app/SidebarView.h>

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
    EXPECT_EQ(control(sidebar, "sidebarPauseOrResume"), nullptr);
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
    EXPECT_EQ(control(sidebar, "sidebarPauseOrResume"), nullptr);
    EXPECT_TRUE(volumeRows(sidebar)[0]->isEnabled());
    scanner->release();
}

} // namespace
} // namespace sorvane::testsupport
