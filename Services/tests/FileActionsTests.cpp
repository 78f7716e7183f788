#include "support/FakeScanner.h"

#include <fstream>
#include <gmock/gmock.h>
#include <map>
#include <set>
#include <gtest/gtest.h>
#include <sorvane/core/Error.h>
#include <sorvane/services/FileActions.h>
#include <sorvane/services/platform/Trash.h>
#include <sorvane/testsupport/FileClock.h>
#include <sorvane/testsupport/ItemChanges.h>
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
    [[nodiscard]] static std::size_t trashedCount() {
        std::error_code ignored;
        const fs::directory_iterator entries{trashFiles(), ignored};
        return ignored ? 0 : static_cast<std::size_t>(std::distance(entries, fs::directory_iterator{}));
    }

    // Moves the item as it is now, as if the user had just seen it.
    static std::optional<std::string> moveAsSeen(const fs::path& item) {
        const auto seen = FileIdentity::at(item.string());
        return FileActions::moveToTrash(item.string(), seen.value_or(FileIdentity{}));
    }

    static inline testfolders::TemporaryFolder* home = nullptr;
    const fs::path items = home->path() / "items";
};

TEST_F(FileActionsTest, AFileMovesIntoTheTrashAndItsPlaceThereIsReturned) {
    testfolders::writeText(items / "report.txt", "content");
    const auto location = moveAsSeen(items / "report.txt");
    ASSERT_TRUE(location.has_value());
    EXPECT_EQ(fs::path{*location}.parent_path(), trashFiles());
    EXPECT_EQ(testsupport::readFile(*location), "content");
    EXPECT_FALSE(fs::exists(items / "report.txt"));
}

TEST_F(FileActionsTest, AFolderMovesWithEverythingInIt) {
    fs::create_directories(items / "Build" / "deep");
    testfolders::writeText(items / "Build" / "deep" / "a.o", "object");
    const auto location = moveAsSeen(items / "Build");
    ASSERT_TRUE(location.has_value());
    EXPECT_EQ(testsupport::readFile(fs::path{*location} / "deep" / "a.o"), "object");
    EXPECT_FALSE(fs::exists(items / "Build"));
}

TEST_F(FileActionsTest, ItemsOfTheSameNameGetPlacesOfTheirOwn) {
    std::vector<std::string> locations;
    for (const std::string content : {"first", "second", "third"}) {
        testfolders::writeText(items / "archive.tar.gz", content);
        const auto location = moveAsSeen(items / "archive.tar.gz");
        ASSERT_TRUE(location.has_value());
        EXPECT_EQ(testsupport::readFile(*location), content);
        locations.push_back(*location);
    }
    EXPECT_NE(locations[0], locations[1]);
    EXPECT_NE(locations[1], locations[2]);
}

// The info file of an entry in the home's Trash: "Path" and "DeletionDate" of its one group.
std::map<std::string, std::string> infoOf(const fs::path& entry) {
    const fs::path info =
        entry.parent_path().parent_path() / "info" / (entry.filename().string() + ".trashinfo");
    std::ifstream in{info};
    std::map<std::string, std::string> keys;
    std::string line;
    std::getline(in, line);
    keys["group"] = line;
    while (std::getline(in, line)) {
        const auto equals = line.find('=');
        keys[line.substr(0, equals)] = equals == std::string::npos ? "" : line.substr(equals + 1);
    }
    return keys;
}

TEST_F(FileActionsTest, EachEntryRecordsWhereItsItemCameFrom) {
    struct Case {
        std::string folder;
        std::string name;
        std::string recordedPath; // below the items folder, escaped as a URI path
    };
    const std::vector<Case> cases{
        {"a", "photo.jpg", "a/photo.jpg"},
        {"b", "photo.jpg", "b/photo.jpg"}, // the same name from another folder
        {"c", "with space & 100%.txt", "c/with%20space%20%26%20100%25.txt"},
        {"d", "caf\xe9 \xff.bin", "d/caf%E9%20%FF.bin"}, // not UTF-8
    };
    std::set<std::string> entries;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recordedPath);
        const fs::path item = items / c.folder / c.name;
        fs::create_directories(item.parent_path());
        testfolders::writeText(item, c.folder);
        const auto location = moveAsSeen(item);
        ASSERT_TRUE(location.has_value());
        EXPECT_TRUE(entries.insert(*location).second) << "two items share " << *location;
        EXPECT_EQ(testsupport::readFile(*location), c.folder);
        const auto info = infoOf(*location);
        EXPECT_EQ(info.at("group"), "[Trash Info]");
        EXPECT_EQ(info.at("Path"), items.string() + "/" + c.recordedPath); // a plain temporary folder
        EXPECT_THAT(info.at("DeletionDate"),
                    ::testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}"));
    }
}

// A full Trash: entries of the item's name (also one left without its info file) are never replaced,
// and the item gets a free name of its own.
TEST_F(FileActionsTest, AMoveIntoAFullTrashTakesAFreeNameAndReplacesNothing) {
    const fs::path trash = home->path() / "data" / "Trash";
    fs::create_directories(trash / "files");
    fs::create_directories(trash / "info");
    const auto numbered = [](int n) {
        return n == 1 ? std::string{"clip.mov"} : "clip." + std::to_string(n) + ".mov";
    };
    for (int n = 1; n <= 3000; ++n) {
        testfolders::writeText(trash / "files" / numbered(n), "old " + std::to_string(n));
        if (n != 3000) {
            testfolders::writeText(trash / "info" / (numbered(n) + ".trashinfo"),
                                   "[Trash Info]\nPath=/old\n");
        }
    }
    testfolders::writeText(items / "clip.mov", "new");
    const auto location = moveAsSeen(items / "clip.mov");
    ASSERT_TRUE(location.has_value());
    EXPECT_EQ(testsupport::readFile(*location), "new");
    EXPECT_EQ(infoOf(*location).at("Path"), (items / "clip.mov").string());
    for (int n = 1; n <= 3000; ++n) {
        ASSERT_EQ(testsupport::readFile(trash / "files" / numbered(n)), "old " + std::to_string(n)) << n;
    }
    fs::remove_all(trash);
}

TEST_F(FileActionsTest, AMissingItemFailsWithThePlatformsMessage) {
    try {
        (void)platform::Trash::moveToTrash((items / "missing").string());
        ADD_FAILURE() << "the move did not fail";
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("No such file or directory"));
    }
}

// Only the unchanged item moves (or a link now standing at its path, as the link); otherwise nothing
// reaches the Trash, and whatever stands at or behind the path afterwards stays.
TEST_F(FileActionsTest, OnlyTheNodeThatWasSeenMoves) {
    for (const auto& change : testsupport::itemChanges()) {
        SCOPED_TRACE(change.what);
        testsupport::writeSeenItem(items);
        const fs::path item = items / testsupport::changedItem;
        const auto seen = FileIdentity::at(item.string());
        ASSERT_TRUE(seen);
        const std::size_t trashedBefore = trashedCount();
        testsupport::waitForFileClockToPass(*seen, items);
        change.apply(items);

        if (change.moves) {
            EXPECT_TRUE(FileActions::moveToTrash(item.string(), *seen).has_value());
            EXPECT_FALSE(fs::exists(fs::symlink_status(item)));
            EXPECT_EQ(trashedCount(), trashedBefore + 1);
        } else {
            EXPECT_THROW((void)FileActions::moveToTrash(item.string(), *seen), FileActions::ItemChangedError);
            EXPECT_EQ(trashedCount(), trashedBefore);
        }
        if (change.untouched != nullptr) {
            EXPECT_EQ(testsupport::untouchedContent(items, change), "precious");
        }
    }
}

TEST_F(FileActionsTest, ALinkThatWasSeenMovesAsTheLinkNotItsTarget) {
    testfolders::writeText(items / "target.txt", "target");
    fs::create_symlink(items / "target.txt", items / "link");
    EXPECT_TRUE(moveAsSeen(items / "link").has_value());
    EXPECT_FALSE(fs::exists(fs::symlink_status(items / "link")));
    EXPECT_EQ(testsupport::readFile(items / "target.txt"), "target");
}

TEST_F(FileActionsTest, AnItemAlreadyInATrashIsRefusedAndStays) {
    testfolders::writeText(items / "old.txt", "old");
    const auto location = moveAsSeen(items / "old.txt");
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
            (void)platform::Trash::moveToTrash(path.string());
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
    EXPECT_TRUE(moveAsSeen(items / ".Trash-notes" / "c.txt").has_value());
}

std::optional<std::string> moveAsSeenFrom(const fs::path& item) {
    const auto seen = FileIdentity::at(item.string());
    return FileActions::moveToTrash(item.string(), seen.value_or(FileIdentity{}));
}

// Run as the superuser (as CI does), the move is tried by the "nobody" user in a child process, since
// permissions do not bind the superuser.
bool moveFailsUnprivileged(const fs::path& item) {
    const auto tryMove = [&] {
        try {
            (void)moveAsSeenFrom(item);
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

// The folder holding the Trash cannot move into it: said so, and it stays.
TEST_F(FileActionsTest, TheFolderHoldingTheTrashIsRefusedAndStays) {
    testfolders::writeText(items / "first.txt", "first");
    ASSERT_TRUE(moveAsSeen(items / "first.txt").has_value()); // the Trash now exists
    const fs::path data = home->path() / "data";
    try {
        (void)moveAsSeen(data);
        ADD_FAILURE() << "the folder holding the Trash moved";
    } catch (const Error& refused) {
        EXPECT_THAT(refused.what(), HasSubstr("holds the Trash itself"));
    }
    EXPECT_TRUE(fs::is_directory(trashFiles()));
    EXPECT_EQ(trashedCount(), 1U);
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
