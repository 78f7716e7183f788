/*
 * Checks how progress records of a running scan turn into rates, elapsed time and remaining time.
 * The estimator is created afresh for each call, so what it knows of the past arrives as
 * arguments: the previous estimate, the scan start and the sampling time. Rates come from the
 * difference between two successive records, so the rate test first builds an estimate and feeds
 * it into the next call.
 */
#include <sorvane/core/ScanProgressEstimator.h>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

using std::chrono::milliseconds;

const Date start = dateFromMilliseconds(1'700'000'000'000);

ScanProgress progress(std::uint64_t files, std::uint64_t bytes) {
    return {"scan", files, 0, bytes, "/x", false, false};
}

ScanProgressEstimate estimateAt(ScanProgress record, Date at) {
    return ScanProgressEstimator{}.estimate(record, std::nullopt, start, at, std::nullopt);
}

TEST(ScanProgressEstimator, FirstRecordHasNoRates) {
    const Date now = start + milliseconds{2500};
    // A target of 1000 bytes is given, yet no remaining time follows: that needs a byte rate, and
    // a single record has none.
    const ScanProgressEstimate first =
        ScanProgressEstimator{}.estimate(progress(10, 400), std::nullopt, start, now, 1000);
    EXPECT_EQ(first.filesPerSecond, 0);
    EXPECT_EQ(first.bytesPerSecond, 0);
    EXPECT_EQ(first.estimatedRemainingSeconds, std::nullopt);
    EXPECT_EQ(first.percentComplete, std::nullopt);
    EXPECT_DOUBLE_EQ(first.elapsedSeconds, 2.5);
    EXPECT_EQ(first.sampledAt, now);
    EXPECT_EQ(first.progress, progress(10, 400));
}

TEST(ScanProgressEstimator, RatesOverTheLastInterval) {
    struct Case {
        const char* what;
        ScanProgress before, after;
        milliseconds interval;
        std::optional<std::uint64_t> target;
        double files, bytes;
        std::optional<double> remaining;
    };
    // Steady: 20 more files and 400 more bytes in 2 s give 10 files/s and 200 bytes/s, and the 600
    // bytes left to the target take 3 s. An interval of zero or less gives zero rates. A falling
    // file count gives a file rate of 0, not -10, while bytes are still measured.
    const Case cases[] = {
        {"steady", progress(10, 0), progress(30, 400), milliseconds{2000}, 1000, 10, 200, 3},
        {"same instant", progress(10, 0), progress(30, 400), milliseconds{0}, 1000, 0, 0, std::nullopt},
        {"clock went back", progress(10, 0), progress(30, 400), milliseconds{-500}, 1000, 0, 0, std::nullopt},
        {"fewer files", progress(30, 0), progress(10, 400), milliseconds{2000}, 1000, 0, 200, 3},
        {"target reached", progress(10, 0), progress(30, 1000), milliseconds{2000}, 1000, 10, 500,
         std::nullopt},
        {"no target", progress(10, 0), progress(30, 400), milliseconds{2000}, std::nullopt, 10, 200,
         std::nullopt},
    };
    for (const Case& c : cases) {
        const Date first = start + milliseconds{1000};
        const ScanProgressEstimate previous = estimateAt(c.before, first);
        const ScanProgressEstimate next =
            ScanProgressEstimator{}.estimate(c.after, previous, start, first + c.interval, c.target);
        EXPECT_DOUBLE_EQ(next.filesPerSecond, c.files) << c.what;
        EXPECT_DOUBLE_EQ(next.bytesPerSecond, c.bytes) << c.what;
        EXPECT_EQ(next.estimatedRemainingSeconds, c.remaining) << c.what;
        EXPECT_EQ(next.percentComplete, std::nullopt) << c.what;
    }
}

TEST(ScanProgressEstimator, ElapsedTimeIsNeverNegative) {
    // A sampling time 10 ms before the start is reported as 0 elapsed, not -0.01.
    EXPECT_EQ(estimateAt(progress(1, 1), start - milliseconds{10}).elapsedSeconds, 0);
    const ScanProgressEstimate sinceDistantPast =
        ScanProgressEstimator{}.estimate(progress(1, 1), std::nullopt, distantPast, start, std::nullopt);
    EXPECT_GT(sinceDistantPast.elapsedSeconds, 0);
}

} // namespace
} // namespace sorvane
