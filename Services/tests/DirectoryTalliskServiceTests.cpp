#include <sorvane/core/Error.h>
#include <sorvane/services/DirectoryTalliskService.h>

#include "support/FileTreeFixture.h"
#include "support/ScopedEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace sorvane {
namespace {

using ::testing::ElementsAre;

// A home folder of the test's own, with the XDG folders in their default places below it.
class DirectoryTalliskFixture : public testsupport::FileTreeFixture {
protected:
    void SetUp() override {
        FileTreeFixture::SetUp();
        for (const char* variable :
             {"XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            environment_.set(variable, nullptr);
        }
        environment_.set("HOME", path().c_str());
    }

    static constexpr std::string_view caches = ".cache";
    static constexpr std::string_view logs = ".local/state";
    static constexpr std::string_view trash = ".local/share/Trash/files";
    static constexpr std::string_view downloads = "Downloads";

    [[nodiscard]] std::string in(std::string_view folder, std::string_view relative) const {
        return std::string{folder} + "/" + std::string{relative};
    }

    DirectoryTalliskService service_;

private:
    testsupport::ScopedEnvironment environment_;
};

struct Totals {
    std::string key;
    std::string targetPath;
    std::uint64_t bytes;
    std::uint64_t itemCount;
    bool operator==(const Totals&) const = default;
};

std::vector<Totals> totals(const std::vector<QuickCategory>& categories) {
    std::vector<Totals> out;
    for (const auto& category : categories) {
        out.push_back({category.key, category.targetPath, category.bytes, category.itemCount});
    }
    return out;
}

std::vector<std::string> keys(const SmartScanResult& result) {
    std::vector<std::string> out;
    for (const auto& category : result.categories) {
        out.push_back(category.key);
    }
    return out;
}

TEST_F(DirectoryTalliskFixture, QuickOverviewCountsRegularFilesOfTheThreeCategories) {
    write(in(caches, "a"), std::string(500, 'a'));
    write(in(caches, "app/b"), std::string(500, 'b'));
    write(in(caches, "app/.hidden"), std::string(500, 'c'));
    write(in(caches, "deep/er/d"), std::string(500, 'd'));
    write(in(logs, "app.log"), std::string(300, 'l'));
    write("elsewhere/big", std::string(100'000, 'x'));
    std::filesystem::create_symlink(path("elsewhere"), path(in(caches, "link")));
    write(in(downloads, "one"), std::string(1000, '1'));
    write(in(downloads, "empty"), "");
    write(in(downloads, "half"), std::string(500, '2'));
    write(in(downloads, "Tool.app/Contents/binary"), std::string(50'000, 'b'));
    ASSERT_EQ(::mkfifo(path(in(downloads, "pipe")).c_str(), 0600), 0);

    const auto categories = service_.quickOverview({});
    EXPECT_THAT(totals(categories),
                ElementsAre(Totals{"downloads", path(downloads), 1500, 3},
                            Totals{"junk", path(caches), 2300, 5}, Totals{"trash", path(trash), 0, 0}));
    EXPECT_EQ(categories[1].paths, (std::vector{path(caches), path(logs)}));
    EXPECT_EQ(categories[0].label, "Downloads");
    EXPECT_EQ(categories[0].scannedAt, categories[2].scannedAt);
}

TEST_F(DirectoryTalliskFixture, StoppedOverviewStillGivesThreeCategories) {
    write(in(downloads, "one"), std::string(1000, '1'));
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THAT(totals(service_.quickOverview(stop.get_token())),
                ElementsAre(Totals{"downloads", path(downloads), 0, 0}, Totals{"junk", path(caches), 0, 0},
                            Totals{"trash", path(trash), 0, 0}));
}

TEST_F(DirectoryTalliskFixture, SmartDefinitionsFollowTheUserFolders) {
    const auto definitions = service_.smartDefinitions();
    std::vector<std::pair<std::string, std::string>> roots;
    for (const auto& definition : definitions) {
        roots.emplace_back(definition.key, definition.root);
    }
    const std::string xcode = path("Library/Developer/Xcode");
    EXPECT_THAT(roots, ElementsAre(std::pair{std::string{"userCaches"}, path(caches)},
                                   std::pair{std::string{"appLogs"}, path(logs)},
                                   std::pair{std::string{"xcodeDerivedData"}, xcode + "/DerivedData"},
                                   std::pair{std::string{"iosDeviceSupport"}, xcode + "/iOS DeviceSupport"},
                                   std::pair{std::string{"xcodeArchives"}, xcode + "/Archives"},
                                   std::pair{std::string{"downloadInstallers"}, path(downloads)}));
    EXPECT_EQ(definitions[0].detail, "Temporary app caches \u2014 apps rebuild these automatically.");
    EXPECT_EQ(definitions[5].mode, DirectoryTalliskService::SmartDefinition::Mode::installers);
}

TEST_F(DirectoryTalliskFixture, SmartScanListsPlacesLargestFirst) {
    makeFolder(in(caches, "empty-folder/inner"));
    write(in(logs, "small.log"), std::string(1000, 's'));
    write(in(logs, "large"), std::string(3000, 'l'));
    write(in(logs, ".hidden.log"), std::string(9000, 'h'));
    write(in(downloads, "setup.DMG"), std::string(10'000, 'd'));
    write(in(downloads, "notes.txt"), std::string(20'000, 'n'));
    write(in(downloads, "empty.dmg"), "");
    write(in(downloads, ".old.pkg"), std::string(20'000, 'p'));
    write(in(downloads, "nested/inner.iso"), std::string(20'000, 'i'));
    makeFolder(in(downloads, "Folder.pkg"));

    std::vector<std::int64_t> completed;
    const auto result = service_.smartScan(
        [&](const SmartScanProgress& progress) {
            EXPECT_EQ(progress.total, 6);
            completed.push_back(progress.completed);
        },
        {});
    EXPECT_THAT(completed, ElementsAre(0, 1, 2, 3, 4, 5));
    EXPECT_THAT(keys(result), ElementsAre("downloadInstallers", "appLogs"));
    const SmartScanItem installer = result.categories[0].items.at(0);
    EXPECT_EQ(result.categories[0].items.size(), 1U);
    EXPECT_EQ(installer.name, "setup.DMG");
    EXPECT_EQ(installer.category, FileCategory::diskImages);
    EXPECT_FALSE(installer.isDirectory);
    ASSERT_EQ(result.categories[1].items.size(), 2U);
    EXPECT_EQ(result.categories[1].items[0].path, path(in(logs, "large")));
    EXPECT_EQ(result.categories[1].items[1].name, "small.log");
    EXPECT_EQ(result.totalBytes(), 14'000U);
    EXPECT_EQ(result.safeBytes(), 4'000U);
}

TEST_F(DirectoryTalliskFixture, FoldersAreSizedAndLinksLeftOut) {
    write(in(caches, "Browser/data/a"), std::string(700, 'a'));
    write(in(caches, "Browser/b"), std::string(300, 'b'));
    write(in(caches, "Viewer.app/Contents/x"), std::string(400, 'x'));
    write("elsewhere/big", std::string(100'000, 'x'));
    std::filesystem::create_symlink(path("elsewhere"), path(in(caches, "link")));
    write("Library/Developer/Xcode/Archives/App 1.xcarchive/Info.plist", std::string(50, 'p'));

    const auto result = service_.smartScan({}, {});
    EXPECT_THAT(keys(result), ElementsAre("userCaches", "xcodeArchives"));
    const auto& items = result.categories[0].items;
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0].name, "Browser");
    EXPECT_EQ(items[0].size, 1000U);
    EXPECT_TRUE(items[0].isDirectory);
    EXPECT_EQ(items[1].name, "Viewer.app");
    EXPECT_EQ(items[1].size, 400U) << "a package is sized by what it holds";
    EXPECT_EQ(items[1].category, FileCategory::apps);
    EXPECT_FALSE(result.categories[1].isSafe);
    EXPECT_EQ(result.safeBytes(), 1400U);
    EXPECT_EQ(result.totalBytes(), 1450U);
}

TEST_F(DirectoryTalliskFixture, CancellingDuringThePlacesFailsTheWalk) {
    write(in(caches, "a"), std::string(10, 'a'));
    write("Library/Developer/Xcode/DerivedData/Build/x", std::string(10, 'x'));
    std::stop_source stop;
    EXPECT_THROW(static_cast<void>(service_.smartScan(
                     [&](const SmartScanProgress& progress) {
                         if (progress.completed == 2) {
                             stop.request_stop();
                         }
                     },
                     stop.get_token())),
                 CancellationError);
}

} // namespace
} // namespace sorvane
