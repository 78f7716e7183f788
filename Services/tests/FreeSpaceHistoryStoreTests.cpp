#include "support/FakeScanner.h"
#include <sorvane/testsupport/ScopedEnvironment.h>

#include <QtGlobal>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sorvane/services/FreeSpaceHistoryStore.h>
#include <sys/stat.h>

namespace sorvane {
namespace {

using History = FreeSpaceHistoryStore::History;
using ::testing::ElementsAre;

MountedVolume volume(std::string path, std::optional<std::uint64_t> total,
                     std::optional<std::uint64_t> available) {
    return {"v", std::move(path), total, available, VolumeFileSystem::unknown, true, false};
}

// Counts the warnings logged while it lives.
class WarningCounter {
public:
    WarningCounter() {
        count = 0;
        previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
            if (type == QtWarningMsg) {
                ++count;
            }
        });
    }
    WarningCounter(const WarningCounter&) = delete;
    WarningCounter& operator=(const WarningCounter&) = delete;
    ~WarningCounter() { qInstallMessageHandler(previous_); }

    static inline int count = 0;

private:
    QtMessageHandler previous_;
};

class FreeSpaceHistoryStoreTest : public ::testing::Test {
protected:
    [[nodiscard]] std::string file() const {
        return (folder.path() / "Sorvane" / "free-space-history.json").string();
    }
    [[nodiscard]] std::string unreadable() const { return file() + ".unreadable"; }
    [[nodiscard]] History reopened() { return FreeSpaceHistoryStore{file()}.record({}); }
    void writeHistory(const std::string& content) const {
        std::filesystem::create_directories(folder.path() / "Sorvane");
        testfolders::writeText(file(), content);
    }

    testfolders::TemporaryFolder folder;
    FreeSpaceHistoryStore store{file()};
    const std::string today = FreeSpaceHistoryStore::todayKey();
};

TEST_F(FreeSpaceHistoryStoreTest, TheFirstReadingCreatesTheFile) {
    const History history = store.record({volume("/", 1000, 300)});
    EXPECT_EQ(history, (History{{"/", {{today, 300, 1000}}}}));
    EXPECT_EQ(testsupport::readFile(file()),
              R"({"/":[{"date":")" + today + R"(","free":300,"total":1000}]})");
    EXPECT_EQ(reopened(), history);
}

TEST_F(FreeSpaceHistoryStoreTest, ASecondReadingTheSameDayReplacesTheFirst) {
    (void)store.record({volume("/", 1000, 300)});
    EXPECT_EQ(store.record({volume("/", 1000, 250)}), (History{{"/", {{today, 250, 1000}}}}));
}

TEST_F(FreeSpaceHistoryStoreTest, KeepsTheNewestThirtyDaysInDateOrder) {
    std::string older = "{\"/\":[";
    for (int day = 30; day >= 1; --day) {
        older += (day == 30 ? "" : ",") + std::string{"{\"date\":\"2000-01-"} + (day < 10 ? "0" : "") +
                 std::to_string(day) + "\",\"free\":" + std::to_string(day) + ",\"total\":100}";
    }
    std::filesystem::create_directories(folder.path() / "Sorvane");
    testfolders::writeText(file(), older + "]}");

    const auto readings = store.record({volume("/", 100, 77)}).at("/");
    ASSERT_EQ(readings.size(), 30U);
    EXPECT_EQ(readings.front().date, "2000-01-02");
    EXPECT_EQ(readings[28].date, "2000-01-30");
    EXPECT_EQ(readings.back(), (FreeSpaceSnapshot{today, 77, 100}));
}

TEST_F(FreeSpaceHistoryStoreTest, VolumesWithUnknownCapacitiesKeepTheirOldReadings) {
    (void)store.record({volume("/", 1000, 300), volume("/media/stick", 64, 8)});
    const History history =
        store.record({volume("/", std::nullopt, 100), volume("/media/stick", 64, std::nullopt)});
    EXPECT_EQ(history.at("/"), (std::vector<FreeSpaceSnapshot>{{today, 300, 1000}}));
    EXPECT_EQ(history.at("/media/stick"), (std::vector<FreeSpaceSnapshot>{{today, 8, 64}}));
}

TEST_F(FreeSpaceHistoryStoreTest, AFileOfAnotherShapeIsSetAsideOnceAndReplacedByThisCallsReadings) {
    const std::vector<std::string> malformed{
        "not json",
        R"([1,2])",
        R"({"/":[{"date":"2000-01-01","free":1}]})",
        R"({"/":[{"date":"2000-01-01","free":-1,"total":5}]})",
        R"({"/":[{"date":"2000-01-01","free":1,"total":5}]} trailing)",
    };
    for (const auto& content : malformed) {
        SCOPED_TRACE(content);
        writeHistory(content);
        const WarningCounter warnings;
        EXPECT_EQ(store.record({volume("/media/x", 10, 5)}), (History{{"/media/x", {{today, 5, 10}}}}));
        EXPECT_EQ(testsupport::readFile(unreadable()), content);
        EXPECT_EQ(WarningCounter::count, 1);
        (void)store.record({volume("/media/x", 10, 5)});
        EXPECT_EQ(WarningCounter::count, 1);
        EXPECT_EQ(testsupport::readFile(unreadable()), content);
    }
}

// Damage inside one volume's list costs that volume only; the others keep their thirty days.
TEST_F(FreeSpaceHistoryStoreTest, OneInvalidReadingKeepsTheOtherVolumesReadings) {
    const std::string good =
        R"([{"date":"2000-01-01","free":1,"total":5},{"date":"2000-01-02","free":2,"total":5}])";
    const std::vector<FreeSpaceSnapshot> goodReadings{{"2000-01-01", 1, 5}, {"2000-01-02", 2, 5}};
    const History kept{{"/", goodReadings}, {"/home", goodReadings}};
    const struct {
        const char* damage;
        const char* list;
    } cases[] = {
        {"a reading without a key", R"([{"date":"2000-01-01","free":1}])"},
        {"a list that is no list", "7"},
        {"a list with a syntax error", R"([{"date":"2000-01-01","free":1,"total":5},,])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        const std::string content =
            R"({"/":)" + good + R"(,"/media/x":)" + c.list + R"(,"/home":)" + good + "}";
        writeHistory(content);
        EXPECT_EQ(store.record({}), kept);
        EXPECT_EQ(reopened(), kept);
        EXPECT_EQ(testsupport::readFile(unreadable()), content);
    }
}

// An I/O error may pass and the file may be intact: it is left alone, reported once, read again later.
TEST_F(FreeSpaceHistoryStoreTest, AReadErrorLeavesTheFileAlone) {
    std::filesystem::create_directories(folder.path() / "Sorvane");
    std::filesystem::create_symlink("/proc/self/mem", file()); // reading it fails with EIO
    const WarningCounter warnings;
    EXPECT_EQ(store.record({volume("/", 10, 5)}), (History{{"/", {{today, 5, 10}}}}));
    EXPECT_EQ(store.record({volume("/", 10, 4)}), (History{{"/", {{today, 4, 10}}}}));
    EXPECT_EQ(WarningCounter::count, 1);
    EXPECT_TRUE(std::filesystem::is_symlink(file()));
    EXPECT_FALSE(std::filesystem::exists(unreadable()));

    std::filesystem::remove(file());
    testfolders::writeText(file(), R"({"/media/x":[{"date":"2000-01-01","free":1,"total":5}]})");
    EXPECT_EQ(store.record({volume("/", 10, 3)}),
              (History{{"/", {{today, 3, 10}}}, {"/media/x", {{"2000-01-01", 1, 5}}}}));
}

// What stands at the path is no file that can ever be read: it is moved aside whole, without a hang.
TEST_F(FreeSpaceHistoryStoreTest, AFifoOrADeviceLinkIsMovedAsideWithoutWaiting) {
    const std::vector<std::function<void()>> makers{
        [this] { ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0); },
        [this] { std::filesystem::create_symlink("/dev/zero", file()); },
    };
    std::filesystem::create_directories(folder.path() / "Sorvane");
    for (const auto& make : makers) {
        std::filesystem::remove(file());
        make();
        const auto type = std::filesystem::symlink_status(file()).type();
        EXPECT_EQ(store.record({volume("/", 10, 5)}), (History{{"/", {{today, 5, 10}}}}));
        EXPECT_EQ(std::filesystem::symlink_status(unreadable()).type(), type);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file())));
    }
}

TEST_F(FreeSpaceHistoryStoreTest, TheFileIsPrivateToItsOwner) {
    const mode_t previous = ::umask(022);
    (void)store.record({volume("/", 10, 5)});
    ::umask(previous);
    struct stat status {};
    ASSERT_EQ(::stat(file().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777U, 0600U);
    ASSERT_EQ(::stat((folder.path() / "Sorvane").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777U, 0700U);
}

TEST_F(FreeSpaceHistoryStoreTest, AFailedSaveStillReturnsTheReadings) {
    testfolders::writeText(folder.path() / "Sorvane", "a file where the folder should be");
    EXPECT_EQ(store.record({volume("/", 10, 5)}), (History{{"/", {{today, 5, 10}}}}));
}

TEST(FreeSpaceHistoryDay, IsTheLocalCalendarDayOfTheCurrentTimeZone) {
    const Date lateEvening = dateFromMilliseconds(1'700'000'000'000); // 2023-11-14 22:13:20 UTC
    testsupport::ScopedEnvironment environment;
    environment.set("TZ", "UTC");
    EXPECT_EQ(FreeSpaceHistoryStore::dayKey(lateEvening), "2023-11-14");
    environment.set("TZ", "Asia/Tokyo");
    EXPECT_EQ(FreeSpaceHistoryStore::dayKey(lateEvening), "2023-11-15");
    environment.set("TZ", "America/Los_Angeles");
    EXPECT_EQ(FreeSpaceHistoryStore::dayKey(lateEvening), "2023-11-14");
}

TEST(FreeSpaceHistoryLocation, IsInTheSorvaneApplicationSupportFolder) {
    testsupport::ScopedEnvironment environment;
    environment.set("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(FreeSpaceHistoryStore::defaultFilePath(), "/data/home/Sorvane/free-space-history.json");
    EXPECT_EQ(FreeSpaceHistoryStore{}.historyDays(), 30U);
}

} // namespace
} // namespace sorvane
