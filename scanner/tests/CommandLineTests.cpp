// The helper's command line, environment, standard-input commands and stall detection.

#include <sorvane/scanner/CommandLine.h>
#include <sorvane/scanner/CommandReader.h>
#include <sorvane/scanner/StallDetector.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sorvane::scanner {
namespace {

// Parses with a made-up environment and processor count, so the outcome does not depend on the
// machine. A help request would make std::get throw and fail the test.
ScanSettings parse(std::vector<std::string_view> arguments,
                   std::map<std::string, std::string> environment = {}, std::size_t processors = 8) {
    // Behaves like getenv: null for a variable that is not set, but an empty string for one set to
    // nothing. The pointers stay valid because the map lives until parse returns.
    const auto lookup = [&](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    };
    return std::get<ScanSettings>(parseCommandLine(arguments, lookup, processors));
}

// The smallest set of options that parses; tests that vary something else start from it.
const std::vector<std::string_view> minimal{"--scan-id", "ID", "--target", "/t", "--max-depth", "6"};

// The depth is the largest signed 64-bit value, so a narrower type or an off-by-one limit would
// show. The two ignored paths are given apart from each other and must keep their order.
TEST(CommandLine, ReadsEveryOptionInAnyOrder) {
    const ScanSettings settings =
        parse({"--ignore", "/t/a", "--max-depth", "9223372036854775807", "--target", "/t",
               "--continue-after-depth", "--scan-id", "ID", "--ignore", "/t/b"});
    EXPECT_EQ(settings.scanId, "ID");
    EXPECT_EQ(settings.targetPath, "/t");
    EXPECT_EQ(settings.maxDepth, 9223372036854775807);
    EXPECT_EQ(settings.depthPolicy, DepthPolicy::continueBelowMaxDepth);
    EXPECT_EQ(settings.ignoredPaths, (std::vector<std::string>{"/t/a", "/t/b"}));
    // Without the flag, the walk stops at the maximum depth.
    EXPECT_EQ(parse(minimal).depthPolicy, DepthPolicy::stopAtMaxDepth);
}

// Relative targets are resolved against the current folder, so those expectations are built from
// it at run time.
TEST(CommandLine, TheTargetIsMadeAbsoluteAndStandard) {
    const std::string current = std::filesystem::current_path().string();
    // A trailing slash is dropped except for the root itself, and in the fourth case `raw/..`
    // cancels out while the doubled slash and the dot disappear.
    const std::vector<std::pair<std::string, std::string>> cases{
        {".", current},
        {"photos/", current + "/photos"},
        {"/data/photos/", "/data/photos"},
        {"/data//photos/./raw/..", "/data/photos"},
        {"/", "/"},
    };
    for (const auto& [given, reported] : cases) {
        // The streamed input names the failing case, since the expectation sits in a loop.
        EXPECT_EQ(parse({"--scan-id", "ID", "--target", given, "--max-depth", "6"}).targetPath, reported)
            << given;
    }
}

TEST(CommandLine, ThreadsAndOrderFollowTheEnvironment) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::size_t threads;
        EntryOrder order;
    };
    // An empty, non-numeric, zero or negative thread count falls back to the 8 processors parse
    // passes by default. One profile raises that to 16 but gives way to an explicit 10; the other
    // holds at 2 threads in inode order even when 12 are asked for. Profile names are matched with
    // their case, so the last row changes nothing.
    const std::vector<Case> cases{
        {{}, 8, EntryOrder::listing},
        {{{"RUST_SCANNER_THREADS", ""}}, 8, EntryOrder::listing},
        {{{"RUST_SCANNER_THREADS", "abc"}}, 8, EntryOrder::listing},
        {{{"RUST_SCANNER_THREADS", "0"}}, 8, EntryOrder::listing},
        {{{"RUST_SCANNER_THREADS", "-3"}}, 8, EntryOrder::listing},
        {{{"RUST_SCANNER_THREADS", "3"}}, 3, EntryOrder::listing},
        {{{"DISK_SCANNER_PROFILE", "apfs-ssd"}}, 16, EntryOrder::listing},
        {{{"DISK_SCANNER_PROFILE", "apfs-ssd"}, {"RUST_SCANNER_THREADS", "10"}}, 10, EntryOrder::listing},
        {{{"DISK_SCANNER_PROFILE", "external-fat-hdd"}}, 2, EntryOrder::inode},
        {{{"DISK_SCANNER_PROFILE", "external-fat-hdd"}, {"RUST_SCANNER_THREADS", "12"}},
         2,
         EntryOrder::inode},
        {{{"DISK_SCANNER_PROFILE", "External-Fat-HDD"}}, 8, EntryOrder::listing},
    };
    for (const Case& item : cases) {
        const ScanSettings settings = parse(minimal, item.environment);
        EXPECT_EQ(settings.threadCount, item.threads);
        EXPECT_EQ(settings.entryOrder, item.order);
    }
}

TEST(CommandLine, MalformedArgumentsAreUsageErrorsAndHelpIsARequest) {
    const auto noEnvironment = [](const char*) -> const char* { return nullptr; };
    // Among these are no arguments at all, an option without its value, a missing depth, an empty
    // target, a depth that is not a number and a stray word at the end.
    const std::vector<std::vector<std::string_view>> malformed{
        {},
        {"--scan-id"},
        {"--scan-id", "ID", "--target", "/t"},
        {"--scan-id", "ID", "--target", "", "--max-depth", "1"},
        {"--scan-id", "ID", "--target", "/t", "--max-depth", "one"},
        {"--scan-id", "ID", "--target", "/t", "--max-depth", "1", "extra"},
        {"--scan-id", "ID", "--target", "/t", "--max-depth", "1", "--node-budget", "0"},
    };
    for (const auto& arguments : malformed) {
        EXPECT_THROW((void)parseCommandLine(arguments, noEnvironment, 1), UsageError);
    }
    // Help is honoured although the target and the depth are missing, so it must be recognised
    // before required options are checked.
    const std::vector<std::string_view> help{"--scan-id", "ID", "--help"};
    EXPECT_TRUE(std::holds_alternative<HelpRequest>(parseCommandLine(help, noEnvironment, 1)));
}

TEST(CommandReader, RecognisesWholeLinesAcrossChunksAndIgnoresTheRest) {
    CommandReader reader;
    EXPECT_TRUE(reader.feed("pa").empty());
    // The first line is completed from the earlier `pa`, and the carriage return after `resume` is
    // dropped. Upper case, unknown words and blank lines give no command, while the trailing `res`
    // waits for the next chunk.
    EXPECT_EQ(reader.feed("use\nresume\r\nPAUSE\nstop\n\nres"),
              (std::vector<Command>{Command::pause, Command::resume}));
    EXPECT_EQ(reader.feed("ume\n"), std::vector<Command>{Command::resume});
    // An overlong line yields nothing, and the newline that ends it must leave the reader ready
    // for the `pause` that follows.
    EXPECT_TRUE(reader.feed(std::string(10'000, 'x')).empty());
    EXPECT_EQ(reader.feed("\npause\n"), std::vector<Command>{Command::pause});
}

TEST(StallDetector, ABusyWorkerWithoutProgressForOverASecondIsWaiting) {
    using namespace std::chrono_literals;
    StallDetector detector;
    // Just its address matters: the detector compares folder pointers.
    const FolderRecord folder;
    const auto start = StallDetector::Clock::time_point{} + 100s;
    EXPECT_FALSE(detector.update({{&folder, 5}, {nullptr, 9}}, start));
    // After 900 ms the first worker is still within the limit; at 1100 ms it is over. The second
    // never changes either, but it has no folder and so does not count.
    EXPECT_FALSE(detector.update({{&folder, 5}, {nullptr, 9}}, start + 900ms));
    EXPECT_TRUE(detector.update({{&folder, 5}, {nullptr, 9}}, start + 1100ms));
    EXPECT_FALSE(detector.update({{&folder, 6}, {nullptr, 9}}, start + 1200ms)); // moved on
    EXPECT_FALSE(detector.update({{nullptr, 6}, {nullptr, 9}}, start + 5s));     // idle is not waiting
}

} // namespace
} // namespace sorvane::scanner
