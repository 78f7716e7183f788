// Rounds of work on a fixed team of threads.

#include <sorvane/core/WorkerTeam.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace sorvane {
namespace {

// Back to back, so a thread that wakes late for one round meets the next: every round must run its
// job exactly `count` times, each on a thread of its own.
TEST(WorkerTeam, EachRoundRunsOncePerThreadItTakes) {
    WorkerTeam team{4};
    for (std::size_t round = 0; round < 3000; ++round) {
        const std::size_t count = round % 6; // 4 and 5 are more than the team has
        std::atomic<std::size_t> calls{0};
        std::mutex mutex;
        std::set<std::thread::id> threads;
        team.start(count,
                   [&] {
                       calls.fetch_add(1);
                       const std::lock_guard lock(mutex);
                       threads.insert(std::this_thread::get_id());
                   })
            .wait();
        const std::size_t expected = std::min<std::size_t>(count, 4);
        ASSERT_EQ(calls.load(), expected) << "round " << round;
        ASSERT_EQ(threads.size(), expected) << "round " << round;
        ASSERT_FALSE(threads.contains(std::this_thread::get_id()));
    }
}

TEST(WorkerTeam, TheCallerWorksBesideTheRound) {
    WorkerTeam team{3};
    std::atomic<int> arrived{0};
    WorkerTeam::Round round = team.start(3, [&] {
        arrived.fetch_add(1);
        arrived.wait(1); // held until the caller has arrived too
    });
    // Only reachable while the round runs: the jobs wait for this thread.
    while (arrived.load() == 0) {
        std::this_thread::yield();
    }
    arrived.fetch_add(1);
    arrived.notify_all();
    round.wait();
    EXPECT_EQ(arrived.load(), 4);
}

TEST(WorkerTeam, AJobsFailureReachesTheCallerAndTheTeamGoesOn) {
    WorkerTeam team{2};
    WorkerTeam::Round failing = team.start(2, [] { throw std::runtime_error("no room"); });
    EXPECT_THROW(failing.wait(), std::runtime_error);
    std::atomic<int> calls{0};
    team.start(2, [&] { calls.fetch_add(1); }).wait();
    EXPECT_EQ(calls.load(), 2);
}

TEST(WorkerTeam, ARoundWhileAnotherRunsIsRefused) {
    WorkerTeam team{1};
    std::atomic<bool> release{false};
    WorkerTeam::Round first = team.start(1, [&] { release.wait(false); });
    EXPECT_THROW((void)team.start(1, [] {}), std::logic_error);
    release.store(true);
    release.notify_all();
    first.wait();
}

TEST(WorkerTeam, AnEmptyTeamRunsNothing) {
    WorkerTeam team{0};
    bool ran = false;
    team.start(3, [&] { ran = true; }).wait();
    EXPECT_FALSE(ran);
    EXPECT_EQ(team.size(), 0U);
}

} // namespace
} // namespace sorvane
