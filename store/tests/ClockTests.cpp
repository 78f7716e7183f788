/*
 * Checks the store's elapsed clock and the progress estimate that depends on it. Beginning again
 * cancels the earlier clock task; stopping drops the task and the start time but keeps the last
 * duration. Estimates are taken in while the clock runs, and their target byte count comes from
 * the volume list.
 */
#include "StoreTestSupport.h"

namespace sorvane {
namespace {

using namespace testsupport;
using namespace std::chrono_literals;

class ClockTests : public StoreFixture {};

TEST_F(ClockTests, ElapsedMillisecondsRoundHalfAwayFromZeroAndNeverGoNegative) {
    const Date start{std::chrono::seconds{1'000'000}};
    // 1499.6 ms rounds to 1500, 0.4 to 0 and 0.5 up to 1. An end three seconds before the start
    // gives 0 instead of wrapping the unsigned result.
    const std::vector<std::pair<std::chrono::microseconds, std::uint64_t>> cases{
        {1'499'600us, 1500}, {400us, 0}, {500us, 1}, {-3s, 0}, {65'000'000us, 65'000}};
    for (const auto& [elapsed, expected] : cases) {
        EXPECT_EQ(ScanStore::elapsedMilliseconds(start, start + elapsed), expected) << elapsed.count();
    }
}

TEST_F(ClockTests, AResumedClockCountsOnFromTheGivenDuration) {
    makeStore();
    access().resumeElapsedClock(65'000);
    EXPECT_EQ(store->elapsedDurationMs(), 65'000U);
    // Needs one more second on the clock; the bound of 68'000 below leaves room for a slow run but
    // catches a jump.
    ASSERT_TRUE(spinUntil([&] { return store->elapsedDurationMs() >= 66'000; }, 5s));
    EXPECT_LT(store->elapsedDurationMs(), 68'000U);
}

TEST_F(ClockTests, BeginningAgainLeavesOneLoopAtZero) {
    makeStore();
    access().beginElapsedClock();
    // Taken before the second start replaces the store's handle; this copy shows that the old loop
    // was cancelled.
    const auto firstLoop = store->elapsedClockTask();
    access().beginElapsedClock();
    EXPECT_TRUE(firstLoop->isCancelled());
    EXPECT_NE(store->elapsedClockTask(), firstLoop);
    EXPECT_FALSE(store->elapsedClockTask()->isCancelled());
    EXPECT_EQ(store->elapsedDurationMs(), 0U);
}

TEST_F(ClockTests, AStoppedClockNoLongerChanges) {
    makeStore();
    access().resumeElapsedClock(10'000);
    access().stopElapsedClock();
    const std::uint64_t frozen = store->elapsedDurationMs();
    EXPECT_FALSE(store->elapsedClockTask());
    EXPECT_FALSE(store->scanStartedAt());
    // Longer than one second, so a loop still counting seconds would change the duration.
    spinFor(1200ms);
    EXPECT_EQ(store->elapsedDurationMs(), frozen);
}

TEST_F(ClockTests, TheEstimateWaitsForARunningClock) {
    makeStore();
    const ScanProgress record{"id", 10, 1, 100, "/t", false, false};
    access().updateProgressEstimate(record, std::nullopt);
    EXPECT_FALSE(store->progressEstimate());

    access().beginElapsedClock();
    access().updateProgressEstimate(record, 1000);
    ASSERT_TRUE(store->progressEstimate());
    EXPECT_EQ(store->progressEstimate()->progress, record);

    access().stopElapsedClock();
    const auto kept = store->progressEstimate();
    // The clock has stopped, so this newer record is ignored and the last estimate stays.
    access().updateProgressEstimate(ScanProgress{"id", 20, 1, 200, "/t", false, false}, 1000);
    EXPECT_EQ(store->progressEstimate(), kept);
}

TEST_F(ClockTests, OnlyAVolumesOwnPathHasATargetByteCount) {
    // The target is total less free: 1000 - 400 = 600. Odd has more free than total, which would
    // wrap below zero, and Unknown has no free size, so neither gives a target.
    volumes->volumes = {volume("Data", "/Volumes/Data", VolumeFileSystem::apfs, 1000, 400),
                        volume("Odd", "/Volumes/Odd", VolumeFileSystem::apfs, 100, 400),
                        volume("Unknown", "/Volumes/Unknown", VolumeFileSystem::apfs, 100, std::nullopt)};
    makeStore();
    const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> cases{
        {"/Volumes/Data", 600},
        {"/Volumes/Data/", std::nullopt},
        {"/Volumes/Data/x", std::nullopt},
        {"/Volumes/Odd", std::nullopt},
        {"/Volumes/Unknown", std::nullopt}};
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(access().progressTargetBytes(path), expected) << path;
    }
}

} // namespace
} // namespace sorvane
