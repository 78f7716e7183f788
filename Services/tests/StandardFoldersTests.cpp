#include <sorvane/services/platform/StandardFolders.h>

#include <sorvane/testsupport/ScopedEnvironment.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace sorvane::platform {
namespace {

using testsupport::ScopedEnvironment;

TEST(StandardFolders, XdgVariablesAndFallbacks) {
    ScopedEnvironment environment;
    environment.set("HOME", "/home/someone");
    environment.set("XDG_CACHE_HOME", nullptr);
    environment.set("XDG_STATE_HOME", "relative/ignored");
    environment.set("XDG_DATA_HOME", "/data/");
    environment.set("XDG_CONFIG_HOME", "/nonexistent-config");
    EXPECT_EQ(StandardFolders::home(), "/home/someone");
    EXPECT_EQ(StandardFolders::caches(), "/home/someone/.cache");
    EXPECT_EQ(StandardFolders::state(), "/home/someone/.local/state");
    EXPECT_EQ(StandardFolders::logSearchFolders(),
              (std::vector<std::string>{"/home/someone/.local/state", "/home/someone/.cache"}));
    EXPECT_EQ(StandardFolders::applicationSupport(), "/data");
    EXPECT_EQ(StandardFolders::trash(), "/data/Trash/files");
    EXPECT_EQ(StandardFolders::downloads(), "/home/someone/Downloads");
}

TEST(StandardFolders, DownloadsFromUserDirs) {
    const auto config = std::filesystem::temp_directory_path() / "sorvane-userdirs-test";
    std::filesystem::create_directories(config);
    std::ofstream{config / "user-dirs.dirs"} << "# comment\nXDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n";
    ScopedEnvironment environment;
    environment.set("HOME", "/home/someone");
    environment.set("XDG_CONFIG_HOME", config.c_str());
    EXPECT_EQ(StandardFolders::downloads(), "/home/someone/Téléchargements");
    std::filesystem::remove_all(config);
}

} // namespace
} // namespace sorvane::platform
