// The main road through the real scanner helper: scan, save, compare, cancel. Skipped when the helper
// has not been built (DISK_SCANNER_RUST_BIN, or scanner/sorvane-scanner of this build tree).

#include "StoreTestSupport.h"

#include <fstream>
#include <sorvane/services/RustScannerClient.h>
#include <sorvane/services/ScannerProcessController.h>
#include <unistd.h>

namespace sorvane {
namespace {

using namespace testsupport;

// The environment variable wins outright: when it is set but names something that can't be
// executed, the answer is nullopt and the build tree's helper is not tried. An empty variable
// counts as unset.
std::optional<std::string> helperPath() {
    if (const char* variable = std::getenv("DISK_SCANNER_RUST_BIN");
        variable != nullptr && *variable != '\0') {
        return ::access(variable, X_OK) == 0 ? std::optional<std::string>{variable} : std::nullopt;
    }
#ifdef SORVANE_TEST_SCANNER
    if (::access(SORVANE_TEST_SCANNER, X_OK) == 0) {
        return std::string{SORVANE_TEST_SCANNER};
    }
#endif
    return std::nullopt;
}

// The children of this process still present, zombies included.
std::size_t childProcessCount() {
    std::size_t count = 0;
    // Matched against whole lines of /proc/<pid>/status, tab included, so that parent 12 is not
    // mistaken for parent 123.
    const std::string parentLine = "PPid:\t" + std::to_string(::getpid());
    std::error_code error;
    for (std::filesystem::directory_iterator it{"/proc", error}, end; !error && it != end;
         it.increment(error)) {
        // Entries of /proc that are not processes have no such status file, and a process may end
        // during the walk. In both cases the stream fails to open and the inner loop reads
        // nothing.
        std::ifstream status{it->path() / "status"};
        for (std::string line; std::getline(status, line);) {
            if (line == parentLine) {
                ++count;
                break;
            }
        }
    }
    return count;
}

void writeFile(const std::filesystem::path& path, std::size_t bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are written out
    // before a scan can measure the file.
    std::ofstream{path, std::ios::binary} << std::string(bytes, 'x');
}

class EndToEndTests : public StoreFixture {
protected:
    void SetUp() override {
        const auto helper = helperPath();
        if (!helper) {
            // A skip in SetUp() returns from it at once, and GoogleTest then leaves the test body
            // out.
            GTEST_SKIP() << "sorvane-scanner is not built";
        }
        ::setenv("DISK_SCANNER_RUST_BIN", helper->c_str(), 1);
        // Put in place before a test calls makeStore(), so that the store is built on the real
        // client.
        dependencies.scanner =
            std::make_shared<RustScannerClient>(std::make_shared<ScannerProcessController>());
        tree = folder / "tree";
        std::filesystem::create_directories(tree / "sub");
    }
    void runToEnd(const std::string& path) {
        store->startScan(path, AppSection::analyzer);
        // The task goes away on failure as well as on success, so callers must check the state
        // themselves. A failed ASSERT here leaves only this helper, not the calling test.
        ASSERT_TRUE(spinUntil([&] { return !store->scanTask(); }));
    }

    std::filesystem::path tree;
};

TEST_F(EndToEndTests, AScanIsSavedAndTheNextOneIsComparedWithIt) {
    writeFile(tree / "a.bin", 4000);
    writeFile(tree / "sub" / "b.txt", 1000);
    makeStore();
    runToEnd(tree.string());
    ASSERT_EQ(store->state(), ScanStore::State::finished()) << store->state().message();
    EXPECT_EQ(store->result()->targetPath, tree.string());
    EXPECT_EQ(store->result()->totalFiles, 2U);
    EXPECT_EQ(store->result()->totalSize, 5000U);
    EXPECT_TRUE(store->result()->root.isComplete);
    EXPECT_EQ(store->progress()->done, true);
    ASSERT_EQ(store->recentScans().size(), 1U);
    const std::string firstId = store->recentScans()[0].id;
    EXPECT_TRUE(std::filesystem::exists(dependencies.history->snapshotsURL() / (firstId + ".json")));
    EXPECT_FALSE(store->snapshotComparison());
    ASSERT_EQ(notifier->posted.size(), 1U);
    EXPECT_EQ(notifier->posted[0].first, "Scan Complete");

    writeFile(tree / "sub" / "new.bin", 9000);
    // The same folder with a trailing slash must still find the scan saved without one.
    runToEnd(tree.string() + "/");
    ASSERT_EQ(store->state(), ScanStore::State::finished()) << store->state().message();
    ASSERT_TRUE(store->snapshotComparison());
    EXPECT_EQ(store->snapshotComparison()->previousScanId, firstId);
    // Only new.bin was added: 14000 - 5000 = 9000 bytes, and 3 - 2 = 1 file.
    EXPECT_EQ(store->snapshotComparison()->totalSizeDelta, 9000);
    EXPECT_EQ(store->snapshotComparison()->totalFilesDelta, 1);
    EXPECT_EQ(store->recentScans().size(), 2U);
    // A helper that had ended but was not waited for would still show up here as a zombie.
    EXPECT_EQ(childProcessCount(), 0U);
}

TEST_F(EndToEndTests, CancelMidScanReturnsToIdleAtOnceAndLeavesNoHelperBehind) {
    // 1000 folders with 20 empty files each give the 20'000 files expected at the end.
    for (int d = 0; d < 1000; ++d) {
        const auto sub = tree / ("d" + std::to_string(d));
        std::filesystem::create_directory(sub);
        for (int f = 0; f < 20; ++f) {
            std::ofstream{sub / ("f" + std::to_string(f))};
        }
    }
    makeStore();
    // Pause as soon as the helper reports, so the cancel surely meets a running scan.
    const auto pauser = QObject::connect(store.get(), &ScanStore::progressChanged, store.get(), [&] {
        if (store->progress() && !store->progress()->done) {
            store->pauseScan();
        }
    });
    store->startScan(tree.string(), AppSection::analyzer);
    ASSERT_TRUE(spinUntil([&] { return store->progress() && store->progress()->paused; }))
        << "state " << static_cast<int>(store->state().phase());
    ASSERT_EQ(store->state(), ScanStore::State::scanning());

    // Left connected, the handler would also pause the last scan of this test, and runToEnd()
    // would never see it end.
    QObject::disconnect(pauser);
    store->cancelScan();
    EXPECT_EQ(store->state(), ScanStore::State::idle());
    EXPECT_FALSE(store->isPaused());
    EXPECT_FALSE(store->scanTask());
    // The store is idle at once, but the helper process may take a little longer to go, hence the
    // wait.
    ASSERT_TRUE(spinUntil([] { return childProcessCount() == 0; }));
    // Gives late output of the cancelled run time to arrive, so that the checks below would notice
    // it.
    spinFor(std::chrono::milliseconds{50});
    EXPECT_EQ(store->state(), ScanStore::State::idle());
    EXPECT_TRUE(notifier->posted.empty());
    EXPECT_TRUE(store->recentScans().empty());

    // The store scans again right away.
    runToEnd(tree.string());
    EXPECT_EQ(store->state(), ScanStore::State::finished()) << store->state().message();
    EXPECT_EQ(store->result()->totalFiles, 20'000U);
}

} // namespace
} // namespace sorvane
