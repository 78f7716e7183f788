#include <sorvane/core/Error.h>
#include <sorvane/core/UniqueFd.h>
#include <sorvane/services/DirectoryTalliskService.h>

#include "support/FileTreeFixture.h"
#include <sorvane/testsupport/ScopedEnvironment.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace sorvane {
namespace {

using ::testing::ElementsAre;

// A home folder of the test's own, with the XDG folders in their default places below it.
class DirectoryTalliskFixture : public testsupport::FileTreeFixture {
protected:
    void SetUp() override {
        for (const char* variable :
             {"XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            environment_.set(variable, nullptr);
        }
        environment_.set("HOME", path().c_str());
    }

    static constexpr std::string_view caches = ".cache";
    static constexpr std::string_view state = ".local/state";
    static constexpr std::string_view trash = ".local/share/Trash/files";
    static constexpr std::string_view downloads = "Downloads";

    [[nodiscard]] std::string in(std::string_view folder, std::string_view relative) const {
        return std::string{folder} + "/" + std::string{relative};
    }
    // What the files take on disk, which is what the figures of what a move frees count.
    [[nodiscard]] std::uint64_t allocated(std::initializer_list<std::string> relatives) const {
        std::uint64_t total = 0;
        for (const std::string& relative : relatives) {
            struct stat status {};
            EXPECT_EQ(::stat(path(relative).c_str(), &status), 0) << relative;
            total += static_cast<std::uint64_t>(status.st_blocks) * 512;
        }
        return total;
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
    write(in(state, "app.log"), std::string(300, 'l'));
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
    EXPECT_EQ(categories[1].paths, (std::vector{path(caches), path(in(state, "app.log"))}));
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
    using Mode = DirectoryTalliskService::SmartDefinition::Mode;
    struct Row {
        std::string key;
        std::string label;
        bool isSafe;
        Mode mode;
        std::vector<std::string> searched;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows;
    for (const auto& definition : definitions) {
        EXPECT_EQ(definition.root, definition.searched.front()) << definition.key;
        rows.push_back(
            {definition.key, definition.label, definition.isSafe, definition.mode, definition.searched});
    }
    const std::vector<Row> expected{
        {"userCaches", "User Caches", true, Mode::children, {path(caches)}},
        {"appLogs", "Application Logs", true, Mode::logs, {path(state), path(caches)}},
        {"xcodeDerivedData",
         "Build Caches",
         true,
         Mode::children,
         {path(".gradle/caches"), path(".m2/repository"), path(".cargo/registry"), path(".npm/_cacache"),
          path("go/pkg/mod"), path(".nuget/packages")}},
        {"iosDeviceSupport", "Debug Symbols", true, Mode::children, {path(in(caches, "debuginfod_client"))}},
        {"xcodeArchives", "Android Emulators", false, Mode::children, {path(".android/avd")}},
        {"downloadInstallers", "Old Installers", false, Mode::installers, {path(downloads)}},
    };
    EXPECT_EQ(rows, expected);
    const std::vector<std::string> details{
        "Temporary app caches \u2014 apps rebuild these automatically.",
        "Diagnostic logs written by installed apps.",
        "Downloaded dependencies and build outputs \u2014 the build tools fetch or rebuild them on the next "
        "build.",
        "Debug information downloaded by debuggers \u2014 fetched again when needed.",
        "Virtual devices and their disks \u2014 keep the ones you still test on.",
        "Disk images and installer packages left in Downloads.",
    };
    for (std::size_t index = 0; index < details.size(); ++index) {
        EXPECT_EQ(definitions.at(index).detail, details[index]);
    }
}

// The developer places of a Linux machine, each listed by the top-level entries of its folders.
TEST_F(DirectoryTalliskFixture, DeveloperPlacesListTheEntriesOfTheirFolders) {
    write(".gradle/caches/modules-2/files", std::string(4000, 'g'));
    write(".gradle/caches/transforms-3/x", std::string(1000, 't'));
    write(".gradle/daemon/8.5/log", std::string(9000, 'd')); // not a cache of downloads
    write(".m2/repository/org/lib.jar", std::string(2000, 'm'));
    write("go/pkg/mod/cache/download/x.zip", std::string(500, 'o'));
    write(in(caches, "debuginfod_client/0abc/debuginfo"), std::string(3000, 's'));
    write(in(caches, "fontconfig/x"), std::string(100, 'f'));
    write(".android/avd/Pixel_7.avd/userdata.img", std::string(6000, 'a'));
    write(".android/avd/Pixel_7.ini", std::string(50, 'i'));

    const auto result = service_.smartScan({}, {});
    std::map<std::string, std::vector<std::string>> listed;
    for (const SmartScanCategory& category : result.categories) {
        for (const SmartScanItem& item : category.items) {
            listed[category.label].push_back(item.path);
        }
    }
    const std::map<std::string, std::vector<std::string>> expected{
        {"Build Caches",
         {path(".gradle/caches/modules-2"), path(".m2/repository/org"), path(".gradle/caches/transforms-3"),
          path("go/pkg/mod/cache")}},
        {"Debug Symbols", {path(in(caches, "debuginfod_client/0abc"))}},
        // Listed as a place of its own, not among the caches.
        {"User Caches", {path(in(caches, "fontconfig"))}},
        {"Android Emulators", {path(".android/avd/Pixel_7.avd"), path(".android/avd/Pixel_7.ini")}},
    };
    EXPECT_EQ(listed, expected);
    EXPECT_THAT(keys(result),
                ElementsAre("xcodeDerivedData", "xcodeArchives", "iosDeviceSupport", "userCaches"));
    EXPECT_EQ(result.safeBytes(),
              allocated({".gradle/caches/modules-2/files", ".gradle/caches/transforms-3/x",
                         ".m2/repository/org/lib.jar", "go/pkg/mod/cache/download/x.zip",
                         in(caches, "debuginfod_client/0abc/debuginfo"), in(caches, "fontconfig/x")}));
}

TEST_F(DirectoryTalliskFixture, OldInstallersAreThePackagesOfEitherSystem) {
    struct Entry {
        const char* name;
        bool listed;
    };
    const Entry entries[] = {
        {"tool_1.0_amd64.deb", true},
        {"tool-1.0.x86_64.rpm", true},
        {"Tool.AppImage", true},
        {"app.flatpak", true},
        {"app.flatpakref", true},
        {"tool_12.snap", true},
        {"driver.run", true},
        {"Setup.DMG", true},
        {"old.pkg", true},
        {"disk.iso", true},
        {"notes.txt", false},
        {"source.tar.gz", false},
        {"appimage", false},
        {"run.sh", false},
    };
    for (const Entry& entry : entries) {
        write(in(downloads, entry.name), std::string(100, 'x'));
    }
    const auto items = DirectoryTalliskService::enumerateInstallers(path(downloads));
    std::set<std::string> listed;
    for (const SmartScanItem& item : items) {
        EXPECT_EQ(item.category, FileCategory::diskImages) << item.name;
        listed.insert(item.name);
    }
    std::set<std::string> expected;
    for (const Entry& entry : entries) {
        if (entry.listed) {
            expected.insert(entry.name);
        }
    }
    EXPECT_EQ(listed, expected);
}

// $XDG_CACHE_HOME set to the home folder must not make the user's files safe caches, nor git's logs
// application logs.
TEST_F(DirectoryTalliskFixture, ACachesFolderOfTheHomeItselfIsNotTaken) {
    testsupport::ScopedEnvironment environment;
    environment.set("XDG_CACHE_HOME", path().c_str());
    environment.set("XDG_STATE_HOME", path().c_str());
    write("Documents/letter.txt", std::string(500, 'l'));
    write("src/project/.git/logs/HEAD", std::string(300, 'h'));
    write(in(caches, "app/data"), std::string(200, 'c'));
    const auto result = service_.smartScan({}, {});
    ASSERT_THAT(keys(result), ElementsAre("userCaches"));
    ASSERT_EQ(result.categories[0].items.size(), 1U);
    EXPECT_EQ(result.categories[0].items[0].path, path(in(caches, "app")));
}

// A database's journal named *.log is its data, not a log.
TEST_F(DirectoryTalliskFixture, DatabaseJournalsAreNoLogs) {
    const std::string leveldb = in(caches, "chromium/Default/Local Storage/leveldb");
    write(leveldb + "/000003.log", std::string(400, 'j'));
    write(leveldb + "/CURRENT", "MANIFEST-000001\n");
    write(leveldb + "/MANIFEST-000001", std::string(40, 'm'));
    const std::string kafka = in(state, "kafka/orders-0");
    write(kafka + "/00000000000000000000.log", std::string(400, 'k'));
    write(kafka + "/00000000000000000000.index", std::string(40, 'i'));
    write(in(state, "app/session.log"), std::string(100, 's'));
    write(in(state, "app/00000000000000000000.log"), std::string(100, 'n')); // no index beside it

    const auto result = service_.smartScan({}, {});
    const auto logs = std::ranges::find(result.categories, std::string{"appLogs"}, &SmartScanCategory::key);
    ASSERT_NE(logs, result.categories.end());
    std::set<std::string> listed;
    for (const SmartScanItem& item : logs->items) {
        listed.insert(item.path);
    }
    EXPECT_EQ(listed, (std::set<std::string>{path(in(state, "app/session.log")),
                                             path(in(state, "app/00000000000000000000.log"))}));
}

TEST_F(DirectoryTalliskFixture, SmartScanListsPlacesLargestFirst) {
    makeFolder(in(caches, "empty-folder/inner"));
    write(in(state, "small.log"), std::string(1000, 's'));
    write(in(state, "large.log.1"), std::string(3000, 'l'));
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
    EXPECT_EQ(result.categories[1].items[0].path, path(in(state, "large.log.1")));
    EXPECT_EQ(result.categories[1].items[1].name, "small.log");
    EXPECT_EQ(result.totalBytes(), 14'000U);
    EXPECT_EQ(result.safeBytes(), allocated({in(state, "small.log"), in(state, "large.log.1")}));
}

// Logs on Linux are the log files and log folders among the state and the caches, never the state.
TEST_F(DirectoryTalliskFixture, LogsAreTheLogFilesAndFoldersOfTheStateAndCaches) {
    struct Entry {
        std::string relative;
        std::size_t bytes;
        bool listed; // as a log of its own
    };
    const std::string app = in(state, "app");
    const Entry entries[] = {
        {in(state, "wireplumber/restore-stream"), 200, false},
        {in(state, "nvim/shada/main.shada"), 300, false},
        {in(state, "lesshst"), 10, false},
        {app + "/catalog", 5, false},
        {app + "/session.log", 100, true},
        {app + "/old.log.2", 30, true},
        {app + "/old.log.gz", 40, true},
        {app + "/empty.log", 0, false},
        {app + "/logs/a", 50, false}, // inside a log folder, which is listed whole
        {app + "/logs/b.txt", 60, false},
        {app + "/Viewer.app/x.log", 80, false}, // packages are not entered
        {in(caches, "mozilla/firefox/cache2/entries/ABC"), 1000, false},
        {in(caches, "app/log/x"), 70, false},
        {in(caches, "app/debug.log"), 20, true},
    };
    for (const Entry& entry : entries) {
        write(entry.relative, std::string(entry.bytes, 'x'));
    }
    write("elsewhere/big.log", std::string(100'000, 'x'));
    std::filesystem::create_symlink(path("elsewhere/big.log"), path(in(caches, "link.log")));
    std::filesystem::create_symlink(path("elsewhere"), path(in(state, "elsewhere")));
    ASSERT_EQ(::mkfifo(path(in(caches, "fifo.log")).c_str(), 0600), 0);

    std::map<std::string, std::pair<std::uint64_t, bool>> expected;
    for (const Entry& entry : entries) {
        if (entry.listed) {
            expected[path(entry.relative)] = {entry.bytes, false};
        }
    }
    expected[path(app + "/logs")] = {110, true};
    expected[path(in(caches, "app/log"))] = {70, true};

    const auto result = service_.smartScan({}, {});
    const auto logs = std::ranges::find(result.categories, std::string{"appLogs"}, &SmartScanCategory::key);
    ASSERT_NE(logs, result.categories.end());
    EXPECT_TRUE(logs->isSafe);
    EXPECT_EQ(logs->root, path(state));
    std::map<std::string, std::pair<std::uint64_t, bool>> listed;
    for (const SmartScanItem& item : logs->items) {
        listed[item.path] = {item.size, item.isDirectory};
    }
    EXPECT_EQ(listed, expected);
    // The logs inside the caches are already counted with the caches.
    EXPECT_EQ(result.safeBytes(),
              allocated({in(caches, "mozilla/firefox/cache2/entries/ABC"), in(caches, "app/log/x"),
                         in(caches, "app/debug.log"), app + "/session.log", app + "/old.log.2",
                         app + "/old.log.gz", app + "/logs/a", app + "/logs/b.txt"}));
    EXPECT_EQ(result.totalBytes(), 1090U + 280U);

    // Junk: the caches whole (links and the FIFO count nothing), and the state's logs only.
    const auto categories = service_.quickOverview({});
    EXPECT_EQ(categories[1].key, "junk");
    EXPECT_EQ(categories[1].bytes, 1090U + 280U);
    EXPECT_EQ(categories[1].itemCount, 3U + 5U);
    EXPECT_EQ(categories[1].paths.front(), path(caches));
    EXPECT_EQ(categories[1].paths.size(), 5U);
}

TEST_F(DirectoryTalliskFixture, FoldersAreSizedAndLinksLeftOut) {
    write(in(caches, "Browser/data/a"), std::string(700, 'a'));
    write(in(caches, "Browser/b"), std::string(300, 'b'));
    write(in(caches, "Viewer.app/Contents/x"), std::string(400, 'x'));
    write("elsewhere/big", std::string(100'000, 'x'));
    std::filesystem::create_symlink(path("elsewhere"), path(in(caches, "link")));
    write(".android/avd/Pixel.avd/config.ini", std::string(50, 'p'));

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
    EXPECT_EQ(result.safeBytes(), allocated({in(caches, "Browser/data/a"), in(caches, "Browser/b"),
                                             in(caches, "Viewer.app/Contents/x")}));
    EXPECT_EQ(result.totalBytes(), 1450U);
}

struct SparseCase {
    const char* name;
    std::string place;
    std::string relative;
    std::uint64_t size;
    std::uint64_t allocated;
};

// A sparse file claims more than it takes: its size stays its size, while what moving it frees counts
// what it takes on disk.
TEST_F(DirectoryTalliskFixture, WhatAMoveFreesCountsTheBytesOnDisk) {
    constexpr std::uint64_t claimed = std::uint64_t{20} << 30U;
    for (const std::string& relative : {in(downloads, "ubuntu.iso"), in(caches, "vm/disk.img")}) {
        makeFolder(std::filesystem::path{relative}.parent_path().string());
        const UniqueFd file{::open(path(relative).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600)};
        ASSERT_EQ(::ftruncate(file.get(), static_cast<off_t>(claimed)), 0);
    }
    write(in(caches, "vm/notes.txt"), std::string(5000, 'n'));
    const std::uint64_t cacheOnDisk = allocated({in(caches, "vm/disk.img"), in(caches, "vm/notes.txt")});

    const auto result = service_.smartScan({}, {});
    const std::vector<SparseCase> cases{
        {"an installer with nothing written", "downloadInstallers", in(downloads, "ubuntu.iso"), claimed, 0},
        {"a folder holding a sparse image", "userCaches", in(caches, "vm"), claimed + 5000, cacheOnDisk},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto place = std::ranges::find(result.categories, testCase.place, &SmartScanCategory::key);
        ASSERT_NE(place, result.categories.end());
        ASSERT_EQ(place->items.size(), 1U);
        const SmartScanItem& item = place->items[0];
        EXPECT_EQ(item.path, path(testCase.relative));
        EXPECT_EQ(item.size, testCase.size);
        EXPECT_EQ(item.allocated, testCase.allocated);
        EXPECT_EQ(place->totalBytes(), testCase.size) << "a place's size is its items' sizes";
        EXPECT_EQ(result.selectedBytes({item.path}), testCase.allocated);
    }
    EXPECT_EQ(result.safeBytes(), cacheOnDisk) << "the installers are not safe to clear";

    // The quick categories likewise: their sizes stay sizes, what clearing them frees is on disk.
    const auto categories = service_.quickOverview({});
    const auto downloadsCategory = std::ranges::find(categories, "downloads", &QuickCategory::key);
    const auto junk = std::ranges::find(categories, "junk", &QuickCategory::key);
    ASSERT_NE(downloadsCategory, categories.end());
    ASSERT_NE(junk, categories.end());
    EXPECT_EQ(downloadsCategory->bytes, claimed);
    EXPECT_EQ(downloadsCategory->allocated, 0U);
    EXPECT_EQ(junk->bytes, claimed + 5000);
    EXPECT_EQ(junk->allocated, cacheOnDisk);
}

TEST_F(DirectoryTalliskFixture, CancellingDuringThePlacesFailsTheWalk) {
    write(in(caches, "a"), std::string(10, 'a'));
    write(".gradle/caches/modules-2/x", std::string(10, 'x'));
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
