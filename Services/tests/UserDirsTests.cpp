#include <sorvane/services/platform/StandardFolders.h>
#include <sorvane/services/platform/UserDirs.h>

#include "support/FileTreeFixture.h"
#include <sorvane/testsupport/ScopedEnvironment.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace sorvane::platform {
namespace {

TEST(UserDirs, ParsesTheFormsXdgUserDirsWrites) {
    const std::string text = "# This file is written by xdg-user-dirs-update\n"
                             "XDG_DOWNLOAD_DIR=\"$HOME/T\u00e9l\u00e9chargements\"\n"
                             "  XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n"
                             "XDG_DESKTOP_DIR=\"$HOME\"\n"
                             "XDG_MUSIC_DIR=\"$HOME/My \\\"Music\\\"\"\n"
                             "XDG_VIDEOS_DIR=\"Videos\"\n"       // relative: not a form it writes
                             "XDG_PICTURES_DIR=$HOME/Pictures\n" // unquoted
                             "XDG_TEMPLATES_DIR=\"$HOMEWORK/x\"\n"
                             "XDG__DIR=\"/x\"\n"
                             "OTHER_DIR=\"/y\"\n"
                             "XDG_PUBLICSHARE_DIR=\"$HOME/Public/../Shared\"";
    const std::map<std::string, std::string> expected{
        {"DOWNLOAD", "/home/ann/T\u00e9l\u00e9chargements"},
        {"DOCUMENTS", "/srv/docs"},
        {"DESKTOP", "/home/ann"},
        {"MUSIC", "/home/ann/My \"Music\""},
        {"PUBLICSHARE", "/home/ann/Shared"},
    };
    EXPECT_EQ(UserDirs::parse(text, "/home/ann"), expected);
    EXPECT_TRUE(UserDirs::parse("", "/home/ann").empty());
}

class UserFoldersFixture : public testsupport::FileTreeFixture {
protected:
    void SetUp() override {
        for (const char* variable : {"XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "TMPDIR"}) {
            environment_.set(variable, nullptr);
        }
        environment_.set("HOME", path().c_str());
    }

    void setVariable(const char* name, const std::string& value) { environment_.set(name, value.c_str()); }

private:
    testsupport::ScopedEnvironment environment_;
};

TEST_F(UserFoldersFixture, SixFoldersFromUserDirsOrTheirDefaults) {
    const auto titlesAndPaths = [](const std::vector<UserDirs::Folder>& folders) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& folder : folders) {
            out.emplace_back(folder.title, folder.path);
        }
        return out;
    };
    using Row = std::pair<std::string, std::string>;
    EXPECT_EQ(titlesAndPaths(StandardFolders::userFolders()),
              (std::vector<Row>{{"Downloads", path("Downloads")},
                                {"Desktop", path("Desktop")},
                                {"Documents", path("Documents")},
                                {"Pictures", path("Pictures")},
                                {"Videos", path("Videos")},
                                {"Music", path("Music")}}));

    write(".config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/T\u00e9l\u00e9chargements\"\n"
                                    "XDG_VIDEOS_DIR=\"$HOME/Vid\u00e9os\"\n");
    const auto french = StandardFolders::userFolders();
    EXPECT_EQ(french[0], (UserDirs::Folder{"DOWNLOAD", "Downloads", path("T\u00e9l\u00e9chargements")}));
    EXPECT_EQ(french[4], (UserDirs::Folder{"VIDEOS", "Videos", path("Vid\u00e9os")}));
    EXPECT_EQ(french[5].path, path("Music"));
    EXPECT_EQ(StandardFolders::downloads(), path("T\u00e9l\u00e9chargements"));

    // $XDG_CONFIG_HOME, when absolute, is where the file is read.
    write("elsewhere/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"/srv/incoming\"\n");
    setVariable("XDG_CONFIG_HOME", path("elsewhere"));
    EXPECT_EQ(StandardFolders::downloads(), "/srv/incoming");
}

// Whatever the caches and state folders hold is offered as safe to remove: a folder from the
// environment that may hold the user's own files is not taken.
TEST_F(UserFoldersFixture, EnvironmentFoldersThatCouldHoldTheUsersFilesAreIgnored) {
    write(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/work/Papers\"\n");
    struct Case {
        std::string value;
        bool taken;
    };
    const Case cases[] = {
        {path(), false},                   // the home folder
        {path() + "/", false},             // the same, spelt otherwise
        {"/", false},                      // above the home folder
        {path(".."), false},               // likewise
        {path("work"), false},             // holds the Documents folder
        {path("work/Papers"), false},      // the Documents folder itself
        {path("Music"), false},            // a default user folder
        {"relative/cache", false},         // not absolute
        {"", false},                       // empty
        {path("work/Papers-cache"), true}, // beside a user folder, not holding one
        {path(".var/cache"), true},        // an ordinary folder of the home
        {"/var/cache/ann", true},          // outside the home
    };
    for (const Case& c : cases) {
        setVariable("XDG_CACHE_HOME", c.value);
        setVariable("XDG_STATE_HOME", c.value);
        setVariable("TMPDIR", c.value);
        const std::string expected =
            c.taken ? std::filesystem::path(c.value).lexically_normal().string() : "";
        EXPECT_EQ(StandardFolders::caches(), c.taken ? expected : path(".cache")) << c.value;
        EXPECT_EQ(StandardFolders::state(), c.taken ? expected : path(".local/state")) << c.value;
        auto temporary = std::vector<std::string>{"/tmp", "/var/tmp"};
        if (c.taken) {
            temporary.push_back(expected);
        }
        EXPECT_EQ(StandardFolders::temporaryFolders(), temporary) << c.value;
    }
    setVariable("TMPDIR", "/tmp/");
    EXPECT_EQ(StandardFolders::temporaryFolders(), (std::vector<std::string>{"/tmp", "/var/tmp"}));
}

} // namespace
} // namespace sorvane::platform
