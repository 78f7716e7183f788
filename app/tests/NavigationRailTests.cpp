#include "AppWindowFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <sorvane/app/BusySpinner.h>
#include <sorvane/app/NavigationRailView.h>
#include <sorvane/app/RailModel.h>
#include <sorvane/views/kit/StorageSegments.h>
#include <sorvane/views/kit/ElidedLabel.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane::testsupport {
namespace {

constexpr std::uint64_t GB = 1'000'000'000;

MountedVolume volume(std::string name, std::string path, std::optional<std::uint64_t> total,
                     std::optional<std::uint64_t> available) {
    MountedVolume shown;
    shown.name = std::move(name);
    shown.path = std::move(path);
    shown.totalCapacity = total;
    shown.availableCapacity = available;
    return shown;
}

QuickCategory category(std::string key, std::uint64_t bytes) {
    QuickCategory shown;
    shown.key = std::move(key);
    shown.bytes = bytes;
    return shown;
}

TEST(RailModelTests, BadgesComeFromTheFirstCategoryOfTheSectionsKey) {
    const std::vector<QuickCategory> categories{category("junk", 0), category("downloads", 1'500'000),
                                                category("junk", 99)};
    EXPECT_EQ(RailModel::sectionBadge(categories, AppSection::junk), "Empty");
    EXPECT_EQ(RailModel::sectionBadge(categories, AppSection::downloads), "1.5 MB");
    for (const AppSection section : {AppSection::home, AppSection::smartScan, AppSection::oldLarge,
                                     AppSection::duplicates, AppSection::analyzer, AppSection::trash}) {
        EXPECT_EQ(RailModel::sectionBadge(categories, section), std::nullopt) << rawValue(section);
    }
}

TEST(RailModelTests, TheRailShowsTheVolumeHoldingTheHomeFolder) {
    const std::vector<MountedVolume> volumes{volume("Root", "/", 1, 1), volume("Homes", "/home", 1, 1),
                                             volume("Home2", "/home2", 1, 1)};
    EXPECT_EQ(RailModel::railVolume(volumes, "/home/ann")->name, "Homes");
    EXPECT_EQ(RailModel::railVolume(volumes, "/home2/ann")->name, "Home2");
    EXPECT_EQ(RailModel::railVolume(volumes, "/root")->name, "Root");
    EXPECT_EQ(RailModel::railVolume({volume("Media", "/media/x", 1, 1)}, "/home/ann")->name, "Media");
    EXPECT_EQ(RailModel::railVolume({}, "/home/ann"), std::nullopt);
    // The tray menu's start-up volume is the same one, without the fall-back to the first listed.
    EXPECT_EQ(RailModel::startupVolume(volumes, "/home/ann")->name, "Homes");
    EXPECT_EQ(RailModel::startupVolume({volume("Media", "/media/x", 1, 1)}, "/home/ann"), std::nullopt);
}

TEST(RailModelTests, FreeSpaceCountsUnknownCapacitiesAsZero) {
    EXPECT_EQ(RailModel::freeSpace(volume("D", "/", 500 * GB, 180 * GB)),
              (RailModel::FreeSpace{320 * GB, 180 * GB, 64, "180 GB free of 500 GB"}));
    EXPECT_EQ(RailModel::freeSpace(volume("D", "/", std::nullopt, 180 * GB)),
              (RailModel::FreeSpace{0, 180 * GB, 0, "180 GB free of Zero KB"}));
    EXPECT_EQ(RailModel::freeSpace(volume("D", "/", 100, 200)).usedPercent, 0);
    EXPECT_EQ(RailModel::freeSpace(volume("D", "/", 1000, 621)).usedPercent, 37);
}

class NavigationRailTests : public AppWindowFixture {
protected:
    static QAbstractButton* row(const NavigationRailView& rail, AppSection section) {
        return rail.findChild<QAbstractButton*>(QStringLiteral("rail.") + qtText(rawValue(section)));
    }
};

TEST_F(NavigationRailTests, RowsBadgesAndCardsFollowTheStore) {
    makeStore();
    std::vector<QString> mails;
    NavigationRailView rail{*store, nullptr, [&](const QString& address) {
                                mails.push_back(address);
                                return true;
                            }};
    rail.show();
    store->setSection(AppSection::home);
    EXPECT_FALSE(row(rail, AppSection::analyzer)->isVisible());
    store->setSection(AppSection::analyzer);
    EXPECT_TRUE(row(rail, AppSection::analyzer)->isVisible());
    EXPECT_EQ(row(rail, AppSection::analyzer)->accessibleName(), QStringLiteral("Analyzer"));

    row(rail, AppSection::smartScan)->click();
    EXPECT_EQ(store->section(), AppSection::smartScan);
    EXPECT_FALSE(row(rail, AppSection::analyzer)->isVisible());

    access().setQuickCategories({category("junk", 0), category("downloads", 1'500'000)});
    EXPECT_EQ(row(rail, AppSection::junk)->accessibleDescription(), QStringLiteral("Empty"));
    EXPECT_EQ(row(rail, AppSection::downloads)->accessibleDescription(), QStringLiteral("1.5 MB"));
    EXPECT_EQ(row(rail, AppSection::home)->accessibleDescription(), QString{});
    EXPECT_TRUE(row(rail, AppSection::smartScan)->isChecked());
    EXPECT_EQ(row(rail, AppSection::smartScan)->property("symbolTint").value<QColor>(),
              WorkspaceStyle::blue());
    EXPECT_EQ(row(rail, AppSection::home)->property("symbolTint").value<QColor>(), WorkspaceStyle::muted());
    store->setMountedVolumes({volume("Data", "/", 500 * GB, 180 * GB)});
    EXPECT_TRUE(rail.findChild<QWidget*>(QStringLiteral("railFreeSpaceCard"))->isVisible());
    EXPECT_EQ(rail.findChild<QLabel*>(QStringLiteral("railUsedPercent"))->text(), QStringLiteral("64%"));
    EXPECT_EQ(rail.findChild<QLabel*>(QStringLiteral("railFreeText"))->text(),
              QStringLiteral("180 GB free of 500 GB"));
    store->setMountedVolumes({});
    EXPECT_FALSE(rail.findChild<QWidget*>(QStringLiteral("railFreeSpaceCard"))->isVisible());

    EXPECT_FALSE(rail.findChild<QWidget*>(QStringLiteral("railScanCard"))->isVisible());
    startHeldScan();
    EXPECT_TRUE(rail.findChild<QWidget*>(QStringLiteral("railScanCard"))->isVisible());
    EXPECT_TRUE(rail.findChild<BusySpinner*>()->isTurning());
    auto* pause = rail.findChild<QAbstractButton*>(QStringLiteral("railPauseOrResume"));
    pause->click();
    EXPECT_TRUE(store->isPaused());
    EXPECT_EQ(pause->text(), QStringLiteral("Resume"));
    pause->click();
    EXPECT_FALSE(store->isPaused());
    rail.findChild<QAbstractButton*>(QStringLiteral("railCancel"))->click();
    EXPECT_FALSE(rail.findChild<QWidget*>(QStringLiteral("railScanCard"))->isVisible());
    EXPECT_FALSE(rail.findChild<BusySpinner*>()->isTurning());
    scanner->release();

    rail.findChild<QAbstractButton*>(QStringLiteral("railSupport"))->click();
    QWidget* popover = rail.supportPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isVisible());
    popover->findChild<QAbstractButton*>(QStringLiteral("supportMail"))->click();
    EXPECT_EQ(mails, std::vector<QString>{NavigationRailView::supportAddress()});
}

} // namespace
} // namespace sorvane::testsupport
