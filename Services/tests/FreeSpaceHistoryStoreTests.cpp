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
    // The damaged copies beside the file, oldest first.
    [[nodiscard]] std::vector<std::string> damagedCopies() const {
        std::vector<std::string> copies;
        for (const auto& entry : std::filesystem::directory_iterator{folder.path() / "Sorvane"}) {
            if (entry.path().filename().string().starts_with("free-space-history.json.unreadable-")) {
                copies.push_back(entry.path().string());
            }
        }
        std::ranges::sort(copies);
        return copies;
    }
    void removeDamagedCopies() const {
        for (const std::string& copy : damagedCopies()) {
            std::filesystem::remove(copy);
        }
    }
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
        R"({"/":{"date":"2000-01-01","free":1,"total":5}})",
    };
    for (const auto& content : malformed) {
        SCOPED_TRACE(content);
        writeHistory(content);
        removeDamagedCopies();
        const WarningCounter warnings;
        EXPECT_EQ(store.record({volume("/media/x", 10, 5)}), (History{{"/media/x", {{today, 5, 10}}}}));
        ASSERT_EQ(damagedCopies().size(), 1U);
        EXPECT_EQ(testsupport::readFile(damagedCopies()[0]), content);
        EXPECT_EQ(WarningCounter::count, 1);
        (void)store.record({volume("/media/x", 10, 5)});
        EXPECT_EQ(WarningCounter::count, 1);
        ASSERT_EQ(damagedCopies().size(), 1U);
        EXPECT_EQ(testsupport::readFile(damagedCopies()[0]), content);
    }

    // Text after the object is damage too, but the volume before it still reads.
    const std::string trailing = R"({"/":[{"date":"2000-01-01","free":1,"total":5}]} trailing)";
    writeHistory(trailing);
    removeDamagedCopies();
    EXPECT_EQ(store.record({}), (History{{"/", {{"2000-01-01", 1, 5}}}}));
    ASSERT_EQ(damagedCopies().size(), 1U);
    EXPECT_EQ(testsupport::readFile(damagedCopies()[0]), trailing);
}

// Damage inside one volume's list costs that volume only; the others, before and after it, keep their
// thirty days.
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
        {"a list without its closing bracket", R"([{"date":"2000-01-01","free":1,"total":5})"},
        {"a reading without its closing brace", R"([{"date":"2000-01-01","free":1,"total":5])"},
        {"readings without a comma between them",
         R"([{"date":"2000-01-01","free":1,"total":5} {"date":"2000-01-02","free":2,"total":5}])"},
        {"a stray word in a reading", R"([{"date":"2000-01-01","free":1,oops,"total":5}])"},
        {"a number cut short", R"([{"date":"2000-01-01","free":1-,"total":5}])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        const std::string content =
            R"({"/":)" + good + R"(,"/media/x":)" + c.list + R"(,"/home":)" + good + "}";
        writeHistory(content);
        removeDamagedCopies();
        EXPECT_EQ(store.record({}), kept);
        EXPECT_EQ(reopened(), kept);
        ASSERT_EQ(damagedCopies().size(), 1U);
        EXPECT_EQ(testsupport::readFile(damagedCopies()[0]), content);
    }
}

// Each damage keeps its own copy, so a second one never replaces the evidence of the first; the newest
// few are kept.
TEST_F(FreeSpaceHistoryStoreTest, EachDamagedFileIsKeptUnderItsOwnNameTheNewestFive) {
    const auto damaged = [](int number) {
        return R"({"/media/x":[{"date":"2000-01-01","free":)" + std::to_string(number) +
               R"(,"total":5},,],"/home":[{"date":"2000-01-01","free":1,"total":5}]})";
    };
    const History kept{{"/home", {{"2000-01-01", 1, 5}}}};
    writeHistory(damaged(1));
    EXPECT_EQ(store.record({}), kept);
    writeHistory(damaged(2));
    EXPECT_EQ(store.record({}), kept);
    EXPECT_EQ(reopened(), kept);
    std::vector<std::string> copies = damagedCopies();
    ASSERT_EQ(copies.size(), 2U);
    EXPECT_EQ(testsupport::readFile(copies[0]), damaged(1));
    EXPECT_EQ(testsupport::readFile(copies[1]), damaged(2));

    for (int number = 3; number <= 7; ++number) {
        writeHistory(damaged(number));
        (void)store.record({});
    }
    copies = damagedCopies();
    ASSERT_EQ(copies.size(), FreeSpaceHistoryStore::keptDamagedCopies);
    for (std::size_t index = 0; index < copies.size(); ++index) {
        EXPECT_EQ(testsupport::readFile(copies[index]), damaged(static_cast<int>(index) + 3));
    }
    struct stat status {};
    ASSERT_EQ(::stat(copies.back().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777U, 0600U);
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
    EXPECT_TRUE(damagedCopies().empty());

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
        removeDamagedCopies();
        make();
        const auto type = std::filesystem::symlink_status(file()).type();
        EXPECT_EQ(store.record({volume("/", 10, 5)}), (History{{"/", {{today, 5, 10}}}}));
        ASSERT_EQ(damagedCopies().size(), 1U);
        EXPECT_EQ(std::filesystem::symlink_status(damagedCopies()[0]).type(), type);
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
