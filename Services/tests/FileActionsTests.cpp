#include "support/FakeScanner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sorvane/core/Error.h>
#include <sorvane/services/FileActions.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sorvane {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// GIO reads HOME and XDG_DATA_HOME once per process, so one temporary home serves every test here;
// the items live in it too, on the same volume as its Trash.
class FileActionsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        home = new testfolders::TemporaryFolder;
        ::setenv("HOME", home->path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home->path() / "data").c_str(), 1);
    }
    static void TearDownTestSuite() {
        delete home;
        home = nullptr;
    }

    void SetUp() override { fs::create_directories(items); }
    void TearDown() override { fs::remove_all(items); }

    [[nodiscard]] static fs::path trashFiles() { return home->path() / "data" / "Trash" / "files"; }

    static inline testfolders::TemporaryFolder* home = nullptr;
    const fs::path items = home->path() / "items";
};

TEST_F(FileActionsTest, AFileMovesIntoTheTrashAndItsPlaceThereIsReturned) {
    testfolders::writeText(items / "report.txt", "content");
    const auto location = FileActions::moveToTrash((items / "report.txt").string());
    ASSERT_TRUE(location.has_value());
    EXPECT_EQ(fs::path{*location}.parent_path(), trashFiles());
    EXPECT_EQ(testsupport::readFile(*location), "content");
    EXPECT_FALSE(fs::exists(items / "report.txt"));
}

TEST_F(FileActionsTest, AFolderMovesWithEverythingInIt) {
    fs::create_directories(items / "Build" / "deep");
    testfolders::writeText(items / "Build" / "deep" / "a.o", "object");
    const auto location = FileActions::moveToTrash((items / "Build").string());
    ASSERT_TRUE(location.has_value());
    EXPECT_EQ(testsupport::readFile(fs::path{*location} / "deep" / "a.o"), "object");
    EXPECT_FALSE(fs::exists(items / "Build"));
}

TEST_F(FileActionsTest, ItemsOfTheSameNameGetPlacesOfTheirOwn) {
    std::vector<std::string> locations;
    for (const std::string content : {"first", "second", "third"}) {
        testfolders::writeText(items / "archive.tar.gz", content);
        const auto location = FileActions::moveToTrash((items / "archive.tar.gz").string());
        ASSERT_TRUE(location.has_value());
        EXPECT_EQ(testsupport::readFile(*location), content);
        locations.push_back(*location);
    }
    EXPECT_NE(locations[0], locations[1]);
    EXPECT_NE(locations[1], locations[2]);
}

TEST_F(FileActionsTest, AMissingItemFailsWithThePlatformsMessage) {
    try {
        (void)FileActions::moveToTrash((items / "missing").string());
        ADD_FAILURE() << "the move did not fail";
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("No such file or directory"));
    }
}

TEST_F(FileActionsTest, AnItemAlreadyInATrashIsRefusedAndStays) {
    testfolders::writeText(items / "old.txt", "old");
    const auto location = FileActions::moveToTrash((items / "old.txt").string());
    ASSERT_TRUE(location.has_value());
    const fs::path info =
        home->path() / "data" / "Trash" / "info" / (fs::path{*location}.filename().string() + ".trashinfo");
    ASSERT_TRUE(fs::exists(info));
    fs::create_directory_symlink(trashFiles(), items / "shortcut");
    for (const fs::path& folder :
         {items / ".Trash-1000" / "files", items / ".Trash" / "1000" / "files", items / ".Trash-notes"}) {
        fs::create_directories(folder);
    }
    testfolders::writeText(items / ".Trash-1000" / "files" / "a.txt", "a");
    testfolders::writeText(items / ".Trash" / "1000" / "files" / "b.txt", "b");

    const std::vector<fs::path> inATrash{
        *location,
        info,
        trashFiles(),
        items / "shortcut" / fs::path{*location}.filename(), // the Trash reached through a link
        items / ".Trash-1000" / "files" / "a.txt",           // a volume's Trash
        items / ".Trash" / "1000" / "files" / "b.txt",
    };
    for (const fs::path& path : inATrash) {
        try {
            (void)FileActions::moveToTrash(path.string());
            ADD_FAILURE() << path << " was moved";
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), HasSubstr("already in the Trash")) << path;
        }
        EXPECT_TRUE(fs::exists(path)) << path;
    }
    EXPECT_EQ(testsupport::readFile(*location), "old");
    EXPECT_TRUE(fs::exists(info));

    // Folders merely named like a Trash are not one.
    testfolders::writeText(items / ".Trash-notes" / "c.txt", "c");
    EXPECT_TRUE(FileActions::moveToTrash((items / ".Trash-notes" / "c.txt").string()).has_value());
}

// Run as the superuser (as CI does), the move is tried by the "nobody" user in a child process, since
// permissions do not bind the superuser.
bool moveFailsUnprivileged(const fs::path& item) {
    const auto tryMove = [&] {
        try {
            (void)FileActions::moveToTrash(item.string());
            return false;
        } catch (const Error&) {
            return true;
        }
    };
    if (::geteuid() != 0) {
        return tryMove();
    }
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t nobody = 65534;
        ::_exit(::setgid(nobody) == 0 && ::setuid(nobody) == 0 && tryMove() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

TEST_F(FileActionsTest, AnItemThatMayNotMoveStaysWhereItWas) {
    fs::create_directories(items / "locked");
    testfolders::writeText(items / "locked" / "kept.txt", "kept");
    ::chmod(home->path().c_str(), 0755);
    ::chmod(items.c_str(), 0755);
    ::chmod((items / "locked").c_str(), 0555);
    EXPECT_TRUE(moveFailsUnprivileged(items / "locked" / "kept.txt"));
    ::chmod((items / "locked").c_str(), 0755);
    EXPECT_EQ(testsupport::readFile(items / "locked" / "kept.txt"), "kept");
}

} // namespace
} // namespace sorvane
