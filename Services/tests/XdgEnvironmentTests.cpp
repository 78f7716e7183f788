#include <sorvane/services/platform/ChildProcess.h>
#include <sorvane/services/platform/Trash.h>
#include <sorvane/services/platform/XdgEnvironment.h>
#include <sorvane/testsupport/TemporaryFolder.h>

#include <sorvane/testsupport/ScopedEnvironment.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace sorvane::platform {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>{value} : std::nullopt;
}

TEST(XdgEnvironment, RelativeFoldersAndListEntriesAreRemoved) {
    struct Case {
        const char* name;
        const char* value;
        std::optional<std::string> left;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME", "relative/data", std::nullopt},
        {"XDG_CONFIG_HOME", "/absolute/config", "/absolute/config"},
        {"XDG_STATE_HOME", "", std::nullopt},
        {"XDG_CACHE_HOME", "./cache", std::nullopt},
        {"XDG_RUNTIME_DIR", "/run/user/1000", "/run/user/1000"},
        {"HOME", "home", std::nullopt},
        {"XDG_DATA_DIRS", "/usr/local/share:relative::/usr/share", "/usr/local/share:/usr/share"},
        {"XDG_CONFIG_DIRS", "relative:other", std::nullopt},
    };
    testsupport::ScopedEnvironment environment;
    for (const Case& c : cases) {
        environment.set(c.name, c.value);
    }
    environment.set("XDG_DATA_DIRS_UNRELATED", "relative");
    XdgEnvironment::ignoreRelativeFolders();
    for (const Case& c : cases) {
        EXPECT_EQ(variable(c.name), c.left) << c.name << "=" << c.value;
    }
    EXPECT_EQ(variable("XDG_DATA_DIRS_UNRELATED"), "relative");
}

// Run only as the child of the test below, in a process that started with its environment.
TEST(TrashWithRelativeDataHome, DISABLED_MovesTheItemIntoTheHomeTrash) {
    const auto item = variable("SORVANE_TEST_TRASH_ITEM");
    const auto workingFolder = variable("SORVANE_TEST_WORKING_FOLDER");
    ASSERT_TRUE(item && workingFolder);
    ASSERT_EQ(::chdir(workingFolder->c_str()), 0);
    const auto location = Trash::moveToTrash(*item);
    ASSERT_TRUE(location.has_value());
    EXPECT_EQ(fs::path{*location}.parent_path(), fs::path{*variable("HOME")} / ".local/share/Trash/files");
}

// GIO reads XDG_DATA_HOME once per process, so the move runs in a fresh process of this program that
// starts with a relative XDG_DATA_HOME; the Trash layer must have dropped it before GIO looked.
TEST(TrashWithRelativeDataHome, ARelativeDataHomeNeverReachesGio) {
    const testfolders::TemporaryFolder folder;
    const fs::path home = folder.path() / "home";
    const fs::path working = folder.path() / "working";
    fs::create_directories(home / "items");
    fs::create_directories(working);
    const fs::path item = home / "items" / "report.txt";
    testfolders::writeText(item, "content");

    const auto launched = ChildProcess::launch(LaunchRequest{
        "/proc/self/exe",
        {"--gtest_also_run_disabled_tests",
         "--gtest_filter=TrashWithRelativeDataHome.DISABLED_MovesTheItemIntoTheHomeTrash"},
        {"HOME=" + home.string(), "XDG_DATA_HOME=relative-data", "SORVANE_TEST_TRASH_ITEM=" + item.string(),
         "SORVANE_TEST_WORKING_FOLDER=" + working.string()}});
    EXPECT_EQ(launched.process->wait(), 0);
    EXPECT_EQ(testfolders::readText(home / ".local/share/Trash/files/report.txt"), "content");
    EXPECT_FALSE(fs::exists(item));
    EXPECT_FALSE(fs::exists(working / "relative-data"));
}

} // namespace
} // namespace sorvane::platform
