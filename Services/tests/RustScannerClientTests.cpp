#include "support/FakeScanner.h"
#include <sorvane/testsupport/ScopedEnvironment.h>

#include <QSettings>
#include <QStringList>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <sorvane/services/RustScannerClient.h>
#include <sorvane/services/RustScannerError.h>
#include <sstream>
#include <thread>

namespace sorvane {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using testsupport::FakeScannerFolder;
using testsupport::progressLine;
using testsupport::resultLine;
using testsupport::resultOf;
using testsupport::snapshotLine;

using namespace std::chrono_literals;

class RustScannerClientTest : public ::testing::Test {
protected:
    RustScannerClientTest() { environment.set("DISK_SCANNER_RUST_BIN", nullptr); }

    // The bundle locations are the test's own; there is no development location.
    [[nodiscard]] std::unique_ptr<RustScannerClient> makeClient() const {
        return std::make_unique<RustScannerClient>(
            controller,
            RustScannerClient::Locations{{fake.bundleHelper(), fake.installedHelper()}, std::nullopt}, 200ms);
    }

    // Runs one scan and collects what reaches the callbacks.
    ScanResult scan(const ScanOptions& options = ScanOptions::defaults(), std::stop_token stop = {},
                    const std::string& scanId = "S") {
        return client->scan(
            scanId, "/target", options,
            [this](const ScanProgress& progress) {
                progressPaths.push_back(progress.currentPath);
                if (onProgress) {
                    onProgress(progress);
                }
            },
            [this](const ScanResult& partial) { snapshots.push_back(partial); }, std::move(stop));
    }

    // The error a scan fails with.
    RustScannerError scanError(const ScanOptions& options = ScanOptions::defaults()) {
        try {
            (void)scan(options);
        } catch (const RustScannerError& error) {
            return error;
        }
        ADD_FAILURE() << "the scan did not fail";
        return RustScannerError::noResult();
    }

    testsupport::ScopedEnvironment environment;
    FakeScannerFolder fake;
    std::shared_ptr<ScannerProcessController> controller = std::make_shared<ScannerProcessController>();
    std::unique_ptr<RustScannerClient> client = makeClient();
    std::vector<std::string> progressPaths;
    std::vector<ScanResult> snapshots;
    std::function<void(const ScanProgress&)> onProgress;
};

// The warnings logged while it lives, each as "category: message".
class WarningLog {
public:
    WarningLog() {
        lines.clear();
        previous_ = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
                if (type == QtWarningMsg) {
                    lines.push_back(std::string{context.category} + ": " + message.toStdString());
                }
            });
    }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;
    ~WarningLog() { qInstallMessageHandler(previous_); }

    static inline std::vector<std::string> lines;

private:
    QtMessageHandler previous_;
};

// A helper that prints `output` as it stands, writes `standardError` and exits with `exitCommand`.
struct OutputCase {
    std::string name;
    std::string output;
    std::string exitCommand;
    std::string standardError;
    std::optional<ScanResult> expectedResult;
    std::string expectedError; // empty when a result is expected
    std::vector<std::string> expectedProgress{};
    std::size_t expectedSnapshots = 0;
};

TEST_F(RustScannerClientTest, OutputLinesAndExitStatusDecideTheOutcome) {
    const ScanResult first = resultOf("S", 100);
    const ScanResult last = resultOf("S", 200);
    const std::vector<OutputCase> cases{
        {"blank and garbage lines are skipped; the last line needs no line feed",
         "\n\n" + progressLine("S", "/target/a") + "\nnot json at all\n" + resultLine(last),
         "exit 0",
         "",
         last,
         "",
         {"/target/a"}},
        {"the last result record wins", resultLine(first) + "\n" + resultLine(last) + "\n", "exit 0", "",
         last, ""},
        {"a result record without a result forgets the earlier one",
         resultLine(first) + "\n" + R"({"type":"result"})" + "\n", "exit 0", "", std::nullopt,
         "The scanner helper finished without a result record."},
        {"no output at all", "", "exit 0", "", std::nullopt,
         "The scanner helper finished without a result record."},
        {"a snapshot without a result calls nothing; one with a result is handed on",
         snapshotLine(std::nullopt) + "\n" + snapshotLine(first) + "\n" + resultLine(last) + "\n",
         "exit 0",
         "",
         last,
         "",
         {},
         1},
        {"a carriage return stays in the line, where JSON takes it for white space",
         resultLine(last) + "\r\n", "exit 0", "", last, ""},
        {"a non-zero exit after a result fails with the standard error", resultLine(last) + "\n", "exit 3",
         "disk on fire", std::nullopt, "The scanner helper exited with code 3. disk on fire"},
        {"an empty standard error leaves the message ending in '. '", resultLine(last) + "\n", "exit 4", "",
         std::nullopt, "The scanner helper exited with code 4. "},
        {"a helper ended by a signal reports the signal, not an exit code", resultLine(last) + "\n",
         "kill -KILL $$", "", std::nullopt, "The scanner helper was stopped by signal 9 (Killed). "},
        {"a crashed helper says so, with what it wrote first", "", "ulimit -c 0\nkill -SEGV $$",
         "bad pointer", std::nullopt,
         "The scanner helper was stopped by signal 11 (Segmentation fault). bad pointer"},
        {"standard error that is not UTF-8 is left out", "", "exit 1", "\xff\xfe", std::nullopt,
         "The scanner helper exited with code 1. "},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        progressPaths.clear();
        snapshots.clear();
        const std::string output = fake.writeData("output", testCase.output);
        const std::string standardError = fake.writeData("stderr", testCase.standardError);
        fake.writeScript("cat '" + output + "'\ncat '" + standardError + "' >&2\n" + testCase.exitCommand);
        const WarningLog log;
        if (testCase.expectedResult) {
            EXPECT_EQ(scan(), *testCase.expectedResult);
            EXPECT_THAT(WarningLog::lines, ::testing::IsEmpty());
        } else {
            EXPECT_EQ(scanError().what(), testCase.expectedError);
            // A failed scan is also in the log, where a report of the failure can find it later.
            EXPECT_THAT(WarningLog::lines,
                        ElementsAre("sorvane.scanner: scan of /target failed: " + testCase.expectedError));
        }
        EXPECT_EQ(progressPaths, testCase.expectedProgress);
        EXPECT_EQ(snapshots.size(), testCase.expectedSnapshots);
    }
}

TEST_F(RustScannerClientTest, HugeLinesAndMegabytesOfStandardErrorNeverBlock) {
    const std::string longPath = "/target/" + std::string(4'000'000, 'p');
    const std::string output =
        fake.writeData("output", progressLine("S", longPath) + "\n" + resultLine(resultOf("S")));
    // 12 MB of garbage on one line first, and 6 MB on standard error before anything on standard output:
    // a client that read one stream only would wait forever.
    fake.writeScript("head -c 6000000 /dev/zero | tr '\\0' e >&2\n"
                     "head -c 12000000 /dev/zero | tr '\\0' x\necho\n"
                     "cat '" +
                     output + "'\nexit 2");
    const RustScannerError error = scanError();
    EXPECT_EQ(error.kind(), RustScannerError::Kind::exited);
    EXPECT_EQ(error.exitCode(), 2);
    EXPECT_EQ(error.standardError(), std::string(6'000'000, 'e'));
    ASSERT_EQ(progressPaths.size(), 1U);
    EXPECT_EQ(progressPaths[0], longPath);
}

TEST_F(RustScannerClientTest, NotFoundListsEveryCandidateInLookupOrder) {
    environment.set("DISK_SCANNER_RUST_BIN", "/nowhere/scanner");
    fake.writeData("bundle/sorvane-scanner", "not executable"); // a file that cannot run is passed over
    EXPECT_EQ(std::string{scanError().what()},
              "The scanner helper was not found. Checked: " + fake.bundleHelper() + ", " +
                  fake.installedHelper() + ", /nowhere/scanner");

    environment.set("DISK_SCANNER_RUST_BIN", "");
    const RustScannerError error = scanError();
    EXPECT_EQ(error.kind(), RustScannerError::Kind::scannerNotFound);
    EXPECT_THAT(error.checkedPaths(), ElementsAre(fake.bundleHelper(), fake.installedHelper()));

    RustScannerClient withDevelopment{controller, {{}, "/build/scanner/sorvane-scanner"}};
    try {
        (void)withDevelopment.scan("S", "/target", [](const ScanProgress&) {}, {});
        ADD_FAILURE() << "the scan did not fail";
    } catch (const RustScannerError& notFound) {
        EXPECT_THAT(notFound.checkedPaths(), ElementsAre("/build/scanner/sorvane-scanner"));
    }
}

// An installed program looks only beside its prefix; the build tree's helper is a place to look only
// for a development build's program run from inside that tree, never for the same binary installed.
TEST(RustScannerClientLocations, TheBuildTreeIsLookedInOnlyByAProgramRunFromIt) {
    using Locations = RustScannerClient::Locations;
    const Locations::DevelopmentBuild packaged{};
    const Locations::DevelopmentBuild development{"/tmp/build", "/tmp/build/scanner/sorvane-scanner"};
    struct Case {
        std::string executable;
        Locations::DevelopmentBuild build;
        std::vector<std::string> bundle;
        std::optional<std::string> developmentHelper;
    };
    const std::vector<Case> cases{
        {"/usr/bin/sorvane", packaged, {"/usr/libexec/sorvane/sorvane-scanner"}, std::nullopt},
        {"/opt/sorvane/bin/sorvane",
         packaged,
         {"/opt/sorvane/libexec/sorvane/sorvane-scanner"},
         std::nullopt},
        {"/tmp/build/app/sorvane", packaged, {"/tmp/build/libexec/sorvane/sorvane-scanner"}, std::nullopt},
        {"/usr/bin/sorvane", development, {"/usr/libexec/sorvane/sorvane-scanner"}, std::nullopt},
        {"/tmp/build/app/sorvane",
         development,
         {"/tmp/build/libexec/sorvane/sorvane-scanner"},
         "/tmp/build/scanner/sorvane-scanner"},
        {"/tmp/build-other/app/sorvane",
         development,
         {"/tmp/build-other/libexec/sorvane/sorvane-scanner"},
         std::nullopt},
        {"", development, {}, std::nullopt}, // /proc/self/exe could not be read
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.executable);
        const Locations locations = Locations::forExecutable(testCase.executable, testCase.build);
        EXPECT_EQ(locations.bundle, testCase.bundle);
        EXPECT_EQ(locations.development, testCase.developmentHelper);
    }
}

TEST_F(RustScannerClientTest, AnInstalledProgramListsOnlyItsOwnPlacesWhenNoHelperIsFound) {
    environment.set("DISK_SCANNER_RUST_BIN", "/nowhere/scanner");
    RustScannerClient installed{
        controller, RustScannerClient::Locations::forExecutable(
                        "/nowhere/usr/bin/sorvane", {"/tmp/build", "/tmp/build/scanner/sorvane-scanner"})};
    const WarningLog log;
    try {
        (void)installed.scan("S", "/target", [](const ScanProgress&) {}, {});
        ADD_FAILURE() << "the scan did not fail";
    } catch (const RustScannerError& notFound) {
        EXPECT_EQ(std::string{notFound.what()},
                  "The scanner helper was not found. Checked: "
                  "/nowhere/usr/libexec/sorvane/sorvane-scanner, /nowhere/scanner");
    }
    EXPECT_THAT(WarningLog::lines,
                ElementsAre("sorvane.scanner: The scanner helper was not found. Checked: "
                            "/nowhere/usr/libexec/sorvane/sorvane-scanner, /nowhere/scanner"));
}

TEST_F(RustScannerClientTest, EnvironmentOverrideIsUsedOnlyWithoutABundledHelper) {
    const std::string bundled = fake.writeData("bundled", resultLine(resultOf("bundled")));
    const std::string overriding = fake.writeData("override", resultLine(resultOf("override")));
    const std::string overrideHelper =
        fake.writeScript("cat '" + overriding + "'", (fake.root() / "other").string());
    environment.set("DISK_SCANNER_RUST_BIN", overrideHelper.c_str());

    fake.writeScript("cat '" + bundled + "'", fake.installedHelper());
    EXPECT_EQ(scan().scanId, "bundled");
    std::filesystem::remove(fake.installedHelper());
    EXPECT_EQ(scan().scanId, "override");
}

TEST_F(RustScannerClientTest, AHelperThatCannotBeExecutedFailsToStart) {
    fake.writeScript("");
    testfolders::writeText(fake.bundleHelper(), "neither a script nor a program");
    const RustScannerError error = scanError();
    EXPECT_EQ(error.kind(), RustScannerError::Kind::failedToStart);
    EXPECT_EQ(std::string{error.what()}, "Could not start the scanner helper: " + error.launchMessage());
    EXPECT_FALSE(error.launchMessage().empty());
}

struct LaunchCase {
    std::string name;
    ScanOptions options;
    const char* inheritedProfile;
    std::vector<std::string> expectedArguments;
    std::string expectedEnvironment; // threads|profile, "-" for unset
};

TEST_F(RustScannerClientTest, ArgumentsAndEnvironmentFollowTheOptions) {
    const std::string result = fake.writeData("result", resultLine(resultOf("S")));
    const std::string arguments = (fake.root() / "arguments").string();
    const std::string variables = (fake.root() / "variables").string();
    fake.writeScript("printf '%s\\n' \"$@\" > '" + arguments + "'\n" +
                     "printf '%s|%s' \"${RUST_SCANNER_THREADS--}\" \"${DISK_SCANNER_PROFILE--}\" > '" +
                     variables + "'\ncat '" + result + "'");
    QSettings{QStringLiteral("Sorvane"), QStringLiteral("Sorvane")}.setValue(
        "ignoredPaths", QStringList{"", "/target/skip me", ""});

    const std::vector<std::string> common{"--scan-id", "S", "--target", "/target", "--max-depth"};
    const auto with = [&](std::vector<std::string> tail) {
        std::vector<std::string> all = common;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    const std::vector<LaunchCase> cases{
        {"defaults", ScanOptions::defaults(), nullptr,
         with({"6", "--continue-after-depth", "--ignore", "/target/skip me"}), "-|-"},
        {"threads and profile",
         {10, "apfs-ssd", 6, true},
         nullptr,
         with({"6", "--continue-after-depth", "--ignore", "/target/skip me"}),
         "10|apfs-ssd"},
        {"no threads at zero, no empty profile; the inherited profile passes",
         {0, "", 2, false},
         "inherited",
         with({"2", "--ignore", "/target/skip me"}),
         "-|inherited"},
        {"the options' profile replaces the inherited one; unlimited depth",
         {-1, "external-fat-hdd", std::numeric_limits<std::int64_t>::max(), false},
         "inherited",
         with({"9223372036854775807", "--ignore", "/target/skip me"}),
         "-|external-fat-hdd"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        environment.set("DISK_SCANNER_PROFILE", testCase.inheritedProfile);
        (void)scan(testCase.options);
        std::vector<std::string> recorded;
        std::istringstream lines{testsupport::readFile(arguments)};
        for (std::string line; std::getline(lines, line);) {
            recorded.push_back(line);
        }
        EXPECT_EQ(recorded, testCase.expectedArguments);
        EXPECT_EQ(testsupport::readFile(variables), testCase.expectedEnvironment);
    }

    // A list of one path comes back from the settings file as a plain string.
    testfolders::writeText(fake.root() / "settings" / "Sorvane" / "Sorvane.conf",
                           "[General]\nignoredPaths=/only\n");
    QSettings{QStringLiteral("Sorvane"), QStringLiteral("Sorvane")}.sync();
    (void)scan();
    EXPECT_THAT(testsupport::readFile(arguments), EndsWith("--ignore\n/only\n"));
}

// Prints a progress record whose current path is the shell expression `path`.
std::string printProgress(const std::string& path) {
    return "printf '{\"type\":\"progress\",\"progress\":{\"scanId\":\"S\",\"files\":0,\"dirs\":0,\"bytes\":0,"
           "\"currentPath\":\"%s\",\"paused\":false,\"done\":false}}\\n' \"" +
           path + "\"\n";
}

TEST_F(RustScannerClientTest, PauseAndResumeAreLinesOnTheHelpersInput) {
    const std::string result = fake.writeData("result", resultLine(resultOf("S")));
    fake.writeScript(printProgress("ready") + "read first\n" + printProgress("$first") + "read second\n" +
                     printProgress("$second") + "cat '" + result + "'");
    onProgress = [this](const ScanProgress& progress) {
        if (progress.currentPath == "ready") {
            client->pauseScan();
        } else if (progress.currentPath == "pause") {
            client->resumeScan();
        }
    };
    EXPECT_EQ(scan(), resultOf("S"));
    EXPECT_THAT(progressPaths, ElementsAre("ready", "pause", "resume"));
    // With no helper registered, the commands go nowhere.
    client->pauseScan();
    client->resumeScan();
}

TEST_F(RustScannerClientTest, CancellationEndsTheScanAndTheHelper) {
    const std::string result = fake.writeData("result", resultLine(resultOf("S")));
    struct CancelCase {
        std::string name;
        std::string script;
    };
    const std::vector<CancelCase> cases{
        {"a helper that stops when asked", printProgress("running") + "exec sleep 30"},
        {"a result already received is dropped",
         "cat '" + result + "'\necho\n" + printProgress("running") + "exec sleep 30"},
        {"a helper that ignores the request is killed",
         "trap '' TERM\n" + printProgress("running") + "exec sleep 30"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        fake.writeScript(testCase.script);
        std::stop_source source;
        onProgress = [&](const ScanProgress&) { source.request_stop(); };
        EXPECT_THROW((void)scan(ScanOptions::defaults(), source.get_token()), CancellationError);
    }
}

TEST_F(RustScannerClientTest, AStopWhileWaitingForTheExitTearsTheHelperDown) {
    // The helper closes its output but goes on running (and ignores the polite request), so the scan is
    // waiting for its exit when the stop comes.
    fake.writeScript("trap '' TERM\n" + printProgress("closing") + "exec sleep 30 >&-");
    std::stop_source source;
    std::jthread stopper;
    onProgress = [&](const ScanProgress&) {
        stopper = std::jthread{[&] {
            std::this_thread::sleep_for(50ms);
            source.request_stop();
        }};
    };
    EXPECT_THROW((void)scan(ScanOptions::defaults(), source.get_token()), CancellationError);
}

TEST_F(RustScannerClientTest, AnAlreadyCancelledCallerLaunchesNothingLasting) {
    fake.writeScript(printProgress("running") + "exec sleep 30");
    std::stop_source source;
    source.request_stop();
    EXPECT_THROW((void)scan(ScanOptions::defaults(), source.get_token()), CancellationError);
    EXPECT_TRUE(progressPaths.empty());
}

TEST_F(RustScannerClientTest, CancelScanWithoutCancellingTheCallerReportsTheSignal) {
    fake.writeScript(printProgress("running") + "exec sleep 30");
    onProgress = [this](const ScanProgress&) { client->cancelScan(); };
    EXPECT_EQ(std::string{scanError().what()}, "The scanner helper was stopped by signal 15 (Terminated). ");
}

TEST_F(RustScannerClientTest, ANewerScanOwnsTheController) {
    // The first helper acknowledges what it reads; a newer scan claims the controller before it has a
    // helper of its own, so commands still reach the first helper.
    fake.writeScript(printProgress("ready") + "read command\n" + printProgress("got $command") +
                     "exec sleep 30");
    std::stop_source first;
    const ScannerProcessController::Token newer = ScannerProcessController::makeToken();
    onProgress = [&](const ScanProgress& progress) {
        if (progress.currentPath == "ready") {
            controller->claim(newer);
            client->pauseScan();
        } else {
            first.request_stop(); // its cancellation handler finds another token: its own loop ends it
        }
    };
    EXPECT_THROW((void)scan(ScanOptions::defaults(), first.get_token()), CancellationError);
    EXPECT_THAT(progressPaths, ElementsAre("ready", "got pause"));

    // The newer scan's token is still held: a helper registered under it is accepted.
    auto launched = platform::ChildProcess::launch({"/bin/true", {}, {}});
    EXPECT_TRUE(controller->set(launched.process, launched.input, newer));
    controller->terminate(newer);
    EXPECT_FALSE(controller->set(launched.process, launched.input, newer));
    (void)launched.process->wait();
}

TEST_F(RustScannerClientTest, ASecondScanTakesOverFromARunningOne) {
    const std::string result = fake.writeData("result", resultLine(resultOf("B")));
    // The scan identifier is the helper's second argument.
    fake.writeScript("if [ \"$2\" = A ]; then\n" + printProgress("A ready") + "exec sleep 30\nfi\n" +
                     printProgress("B ready") + "read command\n" + printProgress("B got $command") + "cat '" +
                     result + "'");
    std::stop_source first;
    std::optional<ScanResult> second;
    std::vector<std::string> secondProgress;
    onProgress = [&](const ScanProgress& progress) {
        if (progress.currentPath != "A ready") {
            return;
        }
        std::thread{[&] {
            second = client->scan(
                "B", "/target", ScanOptions::defaults(),
                [&](const ScanProgress& next) {
                    secondProgress.push_back(next.currentPath);
                    if (next.currentPath == "B ready") {
                        client->pauseScan(); // B registered before it read anything: B gets it
                    }
                },
                [](const ScanResult&) {}, {});
        }}.join();
        first.request_stop();
    };
    EXPECT_THROW((void)scan(ScanOptions::defaults(), first.get_token(), "A"), CancellationError);
    EXPECT_THAT(secondProgress, ElementsAre("B ready", "B got pause"));
    EXPECT_EQ(second, resultOf("B"));
}

} // namespace
} // namespace sorvane
