#include "support/FakeScanner.h"
#include <sorvane/testsupport/ScopedEnvironment.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sorvane/services/FreeSpaceHistoryStore.h>

namespace sorvane {
namespace {

using History = FreeSpaceHistoryStore::History;
using ::testing::ElementsAre;

MountedVolume volume(std::string path, std::optional<std::uint64_t> total,
                     std::optional<std::uint64_t> available) {
    return {"v", std::move(path), total, available, VolumeFileSystem::unknown, true, false};
}

class FreeSpaceHistoryStoreTest : public ::testing::Test {
protected:
    [[nodiscard]] std::string file() const {
        return (folder.path() / "Sorvane" / "free-space-history.json").string();
    }
    [[nodiscard]] History reopened() { return FreeSpaceHistoryStore{file()}.record({}); }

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

TEST_F(FreeSpaceHistoryStoreTest, AFileOfAnotherShapeIsReplacedByThisCallsReadings) {
    std::filesystem::create_directories(folder.path() / "Sorvane");
    const std::vector<std::string> malformed{
        "not json",
        R"([1,2])",
        R"({"/":[{"date":"2000-01-01","free":1}]})",
        R"({"/":[{"date":"2000-01-01","free":-1,"total":5}]})",
        R"({"/":[{"date":"2000-01-01","free":1,"total":5}]} trailing)",
    };
    for (const auto& content : malformed) {
        SCOPED_TRACE(content);
        testfolders::writeText(file(), content);
        EXPECT_EQ(store.record({volume("/media/x", 10, 5)}), (History{{"/media/x", {{today, 5, 10}}}}));
    }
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
