// The built helper run on real trees made by the tests, its totals checked against du and find.

#include "HelperProcess.h"
#include "TempTree.h"

#include <sorvane/core/Paths.h>
#include <sorvane/core/RecordCodec.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace sorvane::scanner::testing {
namespace {

using namespace std::chrono_literals;

// The listed node whose reported path names `raw`, skipping gathered nodes.
const TreeNode* nodeAt(const TreeNode& root, const std::string& raw) {
    const TreeNode* found = nullptr;
    walkTree(root, [&](const TreeNode& node, std::size_t) {
        if (found == nullptr && !node.isAggregate.value_or(false) && paths::unescapedPath(node.path) == raw) {
            found = &node;
        }
        return found == nullptr;
    });
    return found;
}

std::size_t nodeCount(const TreeNode& root) {
    std::size_t count = 0;
    walkTree(root, [&](const TreeNode&, std::size_t) { return ++count, true; });
    return count;
}

void expectTotalsLikeDuAndFind(const ScanResult& result, const std::string& target,
                               const std::string& prefix = "") {
    EXPECT_EQ(result.totalAllocated, duBytes(target, prefix));
    EXPECT_EQ(result.root.allocated, result.totalAllocated);
    EXPECT_EQ(result.root.size, result.totalSize);
    EXPECT_EQ(result.totalDirs, findCount(target, "-type d"));
    EXPECT_EQ(result.totalFiles, findCount(target, "! -type d"));
}

// The record sequence every successful run prints: progress and partial trees, the final progress,
// then the one result.
void expectWellFormedRun(const HelperRun& run) {
    ASSERT_EQ(run.exitCode, 0) << run.errorText;
    ASSERT_GE(run.records.size(), 2U);
    EXPECT_EQ(run.records.back().type, ScannerRecord::RecordKind::result);
    const ScannerRecord& last = run.records[run.records.size() - 2];
    ASSERT_EQ(last.type, ScannerRecord::RecordKind::progress);
    ASSERT_TRUE(last.progress.has_value());
    EXPECT_TRUE(last.progress->done);
    EXPECT_EQ(run.ofKind(ScannerRecord::RecordKind::result).size(), 1U);
}

TEST(HelperRun, CountsEveryInodeOnceFollowsNoLinkAndMatchesDuAndFind) {
    TempTree tree;
    tree.folder("docs");
    tree.folder("docs/deeper");
    tree.file("docs/report.pdf", 20'000);
    tree.file("docs/deeper/notes.TXT", 3'000);
    tree.hardLink("docs/report.pdf", "docs/deeper/same-report.pdf"); // another folder
    tree.hardLink("docs/report.pdf", "docs/report-copy.pdf");        // the same folder
    tree.sparseFile("disk.iso", 50'000'000);
    tree.symbolicLink("/nowhere/at/all", "dangling");
    tree.symbolicLink("loop", "loop");
    tree.symbolicLink("docs", "docs-link");
    tree.fifo("pipe");
    tree.folder("Tool.app");
    tree.file("Tool.app/binary", 9'000);
    tree.folder("empty");

    // A budget so large that every entry of at least one byte is listed.
    const HelperRun run = runHelper(tree.root(), {"--node-budget", "1000000000000"});
    expectWellFormedRun(run);
    const ScanResult& result = run.result();
    expectTotalsLikeDuAndFind(result, tree.root());
    EXPECT_EQ(result.errors, 0U);
    EXPECT_EQ(result.scanId, "TEST");
    EXPECT_EQ(result.targetPath, tree.root());
    EXPECT_TRUE(result.root.isComplete);
    // 20,000 once for three names, 3,000, the sparse file's logical size, 9,000 and the links' own sizes.
    const std::uint64_t links = std::string{"/nowhere/at/all"}.size() + std::string{"loop"}.size() + 4;
    EXPECT_EQ(result.totalSize, 20'000U + 3'000U + 50'000'000U + 9'000U + links);

    const TreeNode* iso = nodeAt(result.root, tree.path("disk.iso"));
    ASSERT_NE(iso, nullptr);
    EXPECT_EQ(iso->size, 50'000'000U);
    EXPECT_LT(iso->allocated, 1'000'000U);
    EXPECT_EQ(iso->category, FileCategory::diskImages);

    const TreeNode* link = nodeAt(result.root, tree.path("docs-link"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->kind, NodeKind::file);
    EXPECT_EQ(link->size, 4U);
    EXPECT_FALSE(link->children.has_value());

    const TreeNode* app = nodeAt(result.root, tree.path("Tool.app"));
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->kind, NodeKind::dir);
    EXPECT_EQ(app->category, FileCategory::apps);
    EXPECT_EQ(app->childCount, 1);
    const TreeNode* notes = nodeAt(result.root, tree.path("docs/deeper/notes.TXT"));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->category, FileCategory::documents);

    struct stat status {};
    ASSERT_EQ(::lstat(tree.path("docs").c_str(), &status), 0);
    const TreeNode* docs = nodeAt(result.root, tree.path("docs"));
    ASSERT_NE(docs, nullptr);
    EXPECT_EQ(docs->size, 23'000U);
    EXPECT_EQ(docs->childCount, 3);
    EXPECT_EQ(docs->mode, status.st_mode);
    EXPECT_EQ(docs->uid, status.st_uid);
    EXPECT_EQ(docs->mtimeMs, static_cast<std::uint64_t>(status.st_mtim.tv_sec) * 1000U +
                                 static_cast<std::uint64_t>(status.st_mtim.tv_nsec) / 1'000'000U);
    ASSERT_FALSE(result.largestFiles.empty());
    EXPECT_EQ(result.largestFiles.front().path, tree.path("disk.iso"));
    EXPECT_EQ(result.largestFiles.front().category, FileCategory::diskImages);
}

TEST(HelperRun, NamesOfAnyBytesGiveValidRecordsAndPathsThatMapBackExactly) {
    TempTree tree;
    const std::vector<std::string> names{"with space",  "line\nfeed",         "quote\"and'apostrophe",
                                         "back\\slash", "literal \\x41 text", "caf\xE9 latin-1",
                                         "\xFF\xFE",    "tab\tand\x01"};
    for (const auto& name : names) {
        tree.file(name, 5'000);
    }
    tree.folder("dir \xC3\x28 bad");
    tree.file("dir \xC3\x28 bad/inside", 7'000);

    const HelperRun run = runHelper(tree.root());
    expectWellFormedRun(run);
    const ScanResult& result = run.result();
    expectTotalsLikeDuAndFind(result, tree.root());
    for (const auto& name : names) {
        const TreeNode* node = nodeAt(result.root, tree.path(name));
        ASSERT_NE(node, nullptr) << name;
        EXPECT_EQ(paths::unescapedPath(node->name), name);
        EXPECT_EQ(node->size, 5'000U);
    }
    EXPECT_EQ(nodeAt(result.root, tree.path("caf\xE9 latin-1"))->name, "caf\\xE9 latin-1");
    EXPECT_EQ(nodeAt(result.root, tree.path("literal \\x41 text"))->name, "literal \\x5Cx41 text");
    EXPECT_EQ(nodeAt(result.root, tree.path("back\\slash"))->name, "back\\slash");
    const TreeNode* inside = nodeAt(result.root, tree.path("dir \xC3\x28 bad/inside"));
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->path, tree.root() + "/dir \\xC3( bad/inside");
}

// Each byte a name can hold, once in a folder's name and once in a file's name below it, so it
// appears in the middle of paths as well as in names (an ANSI escape, such as 0x1B, among them).
TEST(HelperRun, EveryByteInNamesAndPathsGivesRecordsThatDecode) {
    TempTree tree;
    std::vector<std::string> files;
    for (int byte = 1; byte <= 0xFF; ++byte) {
        if (byte == '/') {
            continue;
        }
        const std::string folder = "folder-" + std::to_string(byte) + "-" + static_cast<char>(byte) + "-end";
        tree.folder(folder);
        files.push_back(folder + "/photo-" + static_cast<char>(byte) + "[1m-bold.jpg");
        tree.file(files.back(), 5'000);
    }
    const HelperRun run = runHelper(tree.root()); // collect() decodes every line
    expectWellFormedRun(run);
    EXPECT_EQ(run.result().totalFiles, files.size());
    for (const std::string& file : files) {
        const TreeNode* node = nodeAt(run.result().root, tree.path(file));
        ASSERT_NE(node, nullptr) << file;
        EXPECT_EQ(node->size, 5'000U);
    }
}

TEST(HelperRun, AnUnstandardTargetIsReportedInItsStandardForm) {
    TempTree tree;
    tree.folder("a");
    tree.file("a/f", 3'000);
    for (const std::string& given : {tree.root() + "/", tree.root() + "//a/.././"}) {
        const HelperRun run = runHelper(given);
        expectWellFormedRun(run);
        EXPECT_EQ(run.result().targetPath, tree.root()) << given;
        EXPECT_EQ(run.result().root.path, tree.root()) << given;
        ASSERT_NE(nodeAt(run.result().root, tree.path("a/f")), nullptr) << given;
        EXPECT_EQ(nodeAt(run.result().root, tree.path("a/f"))->path, tree.root() + "/a/f");
    }
}

// Two folders holding names of the same files: whichever worker reaches a file first, its bytes go
// to the name with the smallest path, so every run gives the same tree.
TEST(HelperRun, BytesOfFilesWithSeveralNamesGoToTheSmallestPathOnEveryRun) {
    TempTree tree;
    std::uint64_t total = 0;
    for (const std::string folder : {"b-second", "a-first", "a-first/deeper"}) {
        tree.folder(folder);
    }
    for (int file = 0; file < 400; ++file) {
        const std::string name = "f" + std::to_string(file);
        tree.file("b-second/" + name, 100 + static_cast<std::size_t>(file));
        tree.hardLink("b-second/" + name, "a-first/deeper/" + name);
        tree.hardLink("b-second/" + name, "a-first/" + name + "-z"); // "a-first/deeper/..." is smaller
        total += 100 + static_cast<std::uint64_t>(file);
    }
    for (int attempt = 0; attempt < 5; ++attempt) {
        const HelperRun run = runHelper(tree.root(), {}, {"RUST_SCANNER_THREADS=8"});
        expectWellFormedRun(run);
        const ScanResult& result = run.result();
        EXPECT_EQ(result.totalSize, total);
        EXPECT_EQ(nodeAt(result.root, tree.path("a-first/deeper"))->size, total);
        EXPECT_EQ(nodeAt(result.root, tree.path("a-first"))->size, total);
        EXPECT_EQ(nodeAt(result.root, tree.path("b-second"))->size, 0U);
        ASSERT_FALSE(result.largestFiles.empty());
        EXPECT_EQ(result.largestFiles.front().path, tree.path("a-first/deeper/f399"));
        EXPECT_EQ(result.largestFiles.size(), 400U);
    }
}

TEST(HelperRun, AFolderOfAHundredThousandEntriesIsCountedAndGathered) {
    TempTree tree;
    tree.folder("many");
    const int folder = ::open(tree.path("many").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    for (int index = 0; index < 100'000; ++index) {
        const std::string name = "f" + std::to_string(index);
        const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    ::close(folder);
    tree.file("big", 100'000);

    const HelperRun run = runHelper(tree.root());
    expectWellFormedRun(run);
    const ScanResult& result = run.result();
    EXPECT_EQ(result.totalFiles, 100'001U);
    expectTotalsLikeDuAndFind(result, tree.root());
    const TreeNode* many = nodeAt(result.root, tree.path("many"));
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->childCount, 100'000);
    // Empty files are all below the listing threshold: one gathered node stands for them.
    ASSERT_EQ(many->childSpan().size(), 1U);
    EXPECT_EQ(many->childSpan()[0].itemCount, 100'000U);
    EXPECT_LT(nodeCount(result.root), 10U);
}

TEST(HelperRun, NestingDeeperThanPathMaxIsWalkedToTheBottom) {
    TempTree tree;
    const std::string name(200, 'n');
    std::string relative;
    int levels = 0;
    int folder = ::open(tree.root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (relative.size() < PATH_MAX + 400) {
        ASSERT_EQ(::mkdirat(folder, name.c_str(), 0755), 0);
        const int next = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        folder = next;
        relative += "/" + name;
        ++levels;
    }
    const int fd = ::openat(folder, "bottom.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::write(fd, "deep", 4), 4);
    ::close(fd);
    ::close(folder);

    const HelperRun run = runHelper(tree.root());
    expectWellFormedRun(run);
    const ScanResult& result = run.result();
    EXPECT_EQ(result.errors, 0U);
    EXPECT_EQ(result.totalDirs, static_cast<std::uint64_t>(levels) + 1);
    EXPECT_EQ(result.totalFiles, 1U);
    EXPECT_EQ(result.totalSize, 4U);
    const TreeNode* bottom = nodeAt(result.root, tree.root() + relative + "/bottom.txt");
    ASSERT_NE(bottom, nullptr);
    EXPECT_GT(bottom->path.size(), static_cast<std::size_t>(PATH_MAX));
    ASSERT_EQ(result.largestFiles.size(), 1U);
    EXPECT_EQ(result.largestFiles.front().path, bottom->path);
}

TEST(HelperRun, IgnoredPathsAndEverythingBelowThemAreSkipped) {
    TempTree tree;
    tree.folder("keep");
    tree.file("keep/a", 1'000);
    tree.folder("skip");
    tree.folder("skip/below");
    tree.file("skip/below/b", 50'000);
    tree.file("keep/skip-me", 70'000);
    const HelperRun run =
        runHelper(tree.root(), {"--ignore", tree.path("skip"), "--ignore", tree.path("keep/skip-me/"),
                                "--ignore", "/somewhere/else", "--ignore", tree.path("ski")});
    expectWellFormedRun(run);
    const ScanResult& result = run.result();
    EXPECT_EQ(result.totalSize, 1'000U);
    EXPECT_EQ(result.totalFiles, 1U);
    EXPECT_EQ(result.totalDirs, 2U);
    EXPECT_EQ(nodeAt(result.root, tree.path("skip")), nullptr);
    EXPECT_EQ(result.root.childCount, 1);
    EXPECT_EQ(nodeAt(result.root, tree.path("keep"))->childCount, 1);
}

// a/b/c/d with a file at every level.
void buildChain(const TempTree& tree) {
    tree.file("f0", 1'000);
    std::string path;
    for (const char* name : {"a", "b", "c", "d"}) {
        path += (path.empty() ? "" : "/") + std::string{name};
        tree.folder(path);
        tree.file(path + "/file", 10'000);
    }
}

TEST(HelperRun, WithoutContinuationFoldersAtTheMaximumDepthAreListedButNotEntered) {
    TempTree tree;
    buildChain(tree);
    const HelperRun run = runHelper(tree.root(), {"--max-depth", "2"});
    expectWellFormedRun(run);
    const ScanResult& result = run.result();
    const TreeNode* b = nodeAt(result.root, tree.path("a/b"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->kind, NodeKind::dir);
    EXPECT_FALSE(b->isComplete);
    EXPECT_TRUE(b->isResumable);
    EXPECT_EQ(b->size, 0U);
    EXPECT_EQ(b->allocated, 0U);
    EXPECT_FALSE(b->childCount.has_value());
    EXPECT_FALSE(b->children.has_value());
    const TreeNode* a = nodeAt(result.root, tree.path("a"));
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->isComplete);
    EXPECT_FALSE(a->isResumable);
    EXPECT_FALSE(result.root.isComplete);
    EXPECT_EQ(result.totalSize, 11'000U);
    EXPECT_EQ(result.totalFiles, 2U);
}

TEST(HelperRun, WithContinuationTheWholeTreeIsWalkedAndComplete) {
    TempTree tree;
    buildChain(tree);
    for (const char* depth : {"0", "1", "2"}) {
        const HelperRun run = runHelper(tree.root(), {"--max-depth", depth, "--continue-after-depth"});
        expectWellFormedRun(run);
        const ScanResult& result = run.result();
        expectTotalsLikeDuAndFind(result, tree.root());
        EXPECT_EQ(result.totalSize, 41'000U) << depth;
        EXPECT_TRUE(result.root.isComplete);
        const TreeNode* d = nodeAt(result.root, tree.path("a/b/c/d"));
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->isComplete);
        EXPECT_FALSE(d->isResumable);
        EXPECT_EQ(d->childCount, 1);
    }
}

TEST(HelperRun, TheLargestFilesAreTheFiveHundredLargestInOrder) {
    TempTree tree;
    for (int index = 1; index <= 520; ++index) {
        tree.file("f" + std::to_string(index), static_cast<std::size_t>(index) * 10);
    }
    const HelperRun run = runHelper(tree.root(), {"--node-budget", "4"});
    expectWellFormedRun(run);
    const ScanResult& result = run.result();
    ASSERT_EQ(result.largestFiles.size(), 500U);
    EXPECT_EQ(result.largestFiles.front().size, 5'200U);
    EXPECT_EQ(result.largestFiles.back().size, 210U);
    // Budget 4: the threshold is a quarter of the total, which no single file reaches.
    ASSERT_TRUE(result.root.children.has_value());
    ASSERT_EQ(result.root.children->size(), 1U);
    const TreeNode gathered = *result.root.children->begin();
    EXPECT_TRUE(gathered.isAggregate.value_or(false));
    EXPECT_EQ(gathered.itemCount.value_or(0), 520U);
    EXPECT_EQ(gathered.name, "Smaller items");
    EXPECT_EQ(gathered.path, tree.root());
    EXPECT_EQ(gathered.size, result.totalSize);
    EXPECT_EQ(result.root.childCount, 520);
}

// "pause" and "resume" every few milliseconds over many runs, so some fall right at the end of the
// walk: every run still finishes. A run that hangs is killed after a bounded wait and fails.
TEST(HelperRun, PauseAndResumeAtAnyMomentNeverKeepTheHelperFromFinishing) {
    TempTree tree; // small, so that many runs end while commands keep coming
    for (int folder = 0; folder < 50; ++folder) {
        tree.folder("d" + std::to_string(folder));
        for (int file = 0; file < 40; ++file) {
            tree.file("d" + std::to_string(folder) + "/f" + std::to_string(file), 10);
        }
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ::sigaction(SIGPIPE, &ignore, &previous); // the helper may exit between two commands
    for (int attempt = 0; attempt < 40; ++attempt) {
        HelperProcess process({{"--scan-id", "RUN", "--target", tree.root(), "--max-depth", "6"},
                               {"RUST_SCANNER_THREADS=4"},
                               {},
                               false});
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        const std::chrono::milliseconds interval{2 + attempt % 4};
        bool pause = true;
        bool finished = false;
        while (!finished && std::chrono::steady_clock::now() < deadline &&
               process.trySend(pause ? "pause" : "resume")) {
            pause = !pause;
            while (const auto line = process.readLine(interval)) {
                finished =
                    finished || json::decodeScannerRecord(*line).type == ScannerRecord::RecordKind::result;
            }
        }
        while (!finished && std::chrono::steady_clock::now() < deadline) {
            const auto line = process.readLine(100ms);
            if (!line) {
                break;
            }
            finished = json::decodeScannerRecord(*line).type == ScannerRecord::RecordKind::result;
        }
        if (!finished) {
            process.signal(SIGKILL);
            ADD_FAILURE() << "run " << attempt << " did not finish";
            break;
        }
        process.closeInput();
        const HelperRun run = collect(process);
        expectWellFormedRun(run);
        EXPECT_EQ(run.result().totalFiles, 2'000U);
    }
    ::sigaction(SIGPIPE, &previous, nullptr);
}

// A tree big enough that the walk is still running when the test acts on it.
class RunningHelper : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tree_ = new TempTree;
        for (int folder = 0; folder < 200; ++folder) {
            const std::string name = "d" + std::to_string(folder);
            tree_->folder(name);
            for (int file = 0; file < 100; ++file) {
                tree_->file(name + "/f" + std::to_string(file), 10);
            }
        }
    }
    static void TearDownTestSuite() {
        delete tree_;
        tree_ = nullptr;
    }

    // Started paused: "pause" is waiting on standard input before the walk begins.
    static std::unique_ptr<HelperProcess> startPaused() {
        auto process = std::make_unique<HelperProcess>(
            HelperProcess::Options{{"--scan-id", "RUN", "--target", tree_->root(), "--max-depth", "6"},
                                   {"RUST_SCANNER_THREADS=2"},
                                   {},
                                   false});
        process->send("pause");
        return process;
    }

    // Reads lines until a progress record says the walk is paused.
    static bool waitForPausedProgress(HelperProcess& process) {
        while (const auto line = process.readLine(10s)) {
            const ScannerRecord record = json::decodeScannerRecord(*line);
            EXPECT_NE(record.type, ScannerRecord::RecordKind::result);
            if (record.progress && record.progress->paused) {
                return true;
            }
        }
        return false;
    }

    static TempTree* tree_;
};

TempTree* RunningHelper::tree_ = nullptr;

TEST_F(RunningHelper, PauseHoldsTheWalkAndResumeFinishesIt) {
    auto process = startPaused();
    ASSERT_TRUE(waitForPausedProgress(*process));
    // Nothing moves while paused: no result arrives.
    while (const auto line = process->readLine(300ms)) {
        const ScannerRecord record = json::decodeScannerRecord(*line);
        ASSERT_EQ(record.type, ScannerRecord::RecordKind::progress);
        EXPECT_TRUE(record.progress->paused);
    }
    process->send("something else");
    process->send("resume");
    process->closeInput();
    const HelperRun run = collect(*process);
    expectWellFormedRun(run);
    EXPECT_EQ(run.result().totalFiles, 20'000U);
    EXPECT_FALSE(run.records[run.records.size() - 2].progress->paused);
}

TEST_F(RunningHelper, StopSignalsEndTheHelperByThatSignalWithoutAResult) {
    for (const int signal : {SIGTERM, SIGINT}) {
        auto process = startPaused();
        ASSERT_TRUE(waitForPausedProgress(*process));
        const auto sent = std::chrono::steady_clock::now();
        process->signal(signal);
        const HelperRun run = collect(*process);
        EXPECT_LT(std::chrono::steady_clock::now() - sent, 5s); // generous: only a hang fails
        EXPECT_EQ(run.exitCode, -1);
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == signal) << run.status;
        EXPECT_TRUE(run.ofKind(ScannerRecord::RecordKind::result).empty());
    }
}

// A stop while the helper is blocked in the middle of a record (its reader had stopped reading): the
// record is finished first, so every line of the output is a whole record, and the helper still ends
// by the signal.
TEST_F(RunningHelper, StopSignalsInTheMiddleOfARecordLeaveOnlyWholeLines) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        HelperProcess process({{"--scan-id", "RUN", "--target", tree_->root(), "--max-depth", "6"},
                               {"RUST_SCANNER_THREADS=2"},
                               {},
                               false,
                               4096});
        ASSERT_TRUE(process.readIntoARecord(64 * 1024, 10s));
        std::this_thread::sleep_for(20ms); // the pipe fills and the helper waits in its write
        process.signal(signal);
        const int status = process.finish();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        ASSERT_FALSE(process.lines().empty());
        for (const std::string& line : process.lines()) {
            EXPECT_NO_THROW((void)json::decodeScannerRecord(line)) << line.substr(0, 200);
        }
    }
}

TEST_F(RunningHelper, PartialTreesAndProgressComeBeforeTheResult) {
    auto process = startPaused();
    ASSERT_TRUE(waitForPausedProgress(*process));
    process->send("resume");
    process->closeInput();
    const HelperRun run = collect(*process);
    expectWellFormedRun(run);
    for (const ScannerRecord* record : run.ofKind(ScannerRecord::RecordKind::snapshot)) {
        ASSERT_TRUE(record->result.has_value());
        EXPECT_EQ(record->result->scanId, "RUN");
        EXPECT_LE(nodeCount(record->result->root), 5'000U);
    }
    for (const ScannerRecord* record : run.ofKind(ScannerRecord::RecordKind::progress)) {
        EXPECT_EQ(record->progress->scanId, "RUN");
    }
}

TEST(HelperRun, AClosedOutputEndsTheHelperQuietly) {
    TempTree tree;
    tree.file("a", 10);
    HelperProcess process({{"--scan-id", "X", "--target", tree.root(), "--max-depth", "3"}, {}, {}, true});
    process.closeInput();
    const int status = process.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_EQ(process.errorText(), "");
}

TEST(HelperRun, UnusableTargetsFailWithASentence) {
    TempTree tree;
    tree.file("plain", 10);
    for (const auto& [target, words] : {std::pair{tree.path("missing"), std::string{"does not exist"}},
                                        std::pair{tree.path("plain"), std::string{"is not a folder"}}}) {
        const HelperRun run = runHelper(target);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.errorText.find(words), std::string::npos) << run.errorText;
        EXPECT_NE(run.errorText.find(target), std::string::npos);
        EXPECT_TRUE(run.lines.empty());
    }
}

TEST(HelperRun, AMalformedCommandLineExitsWithStatusTwoAndOneLine) {
    TempTree tree;
    const std::vector<std::vector<std::string>> cases{
        {"--target", tree.root(), "--max-depth", "3"},
        {"--scan-id", "X", "--max-depth", "3"},
        {"--scan-id", "X", "--target", tree.root()},
        {"--scan-id", "X", "--target", tree.root(), "--max-depth", "-1"},
        {"--scan-id", "X", "--target", tree.root(), "--max-depth", "9223372036854775808"},
        {"--scan-id", "X", "--target", tree.root(), "--max-depth", "3x"},
        {"--scan-id", "X", "--target", tree.root(), "--max-depth", "3", "--ignore"},
        {"--scan-id", "X", "--target", tree.root(), "--max-depth", "3", "--bogus"},
    };
    for (const auto& arguments : cases) {
        HelperProcess process({arguments, {}, {}, false});
        process.closeInput();
        const HelperRun run = collect(process);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.lines.empty());
        ASSERT_FALSE(run.errorText.empty());
        EXPECT_EQ(run.errorText.find('\n'), run.errorText.size() - 1) << run.errorText;
    }
}

TEST(HelperRun, HelpAndVersionPrintAndExitWithStatusZero) {
    struct Case {
        std::vector<std::string> arguments;
        std::string firstLine;
    };
    const std::vector<Case> cases{
        {{"--help"},
         "Usage: sorvane-scanner --scan-id ID --target PATH --max-depth N "
         "[--continue-after-depth] [--ignore PATH]..."},
        {{"--version"}, "sorvane-scanner " SORVANE_VERSION},
        {{"--scan-id", "X", "--version"}, "sorvane-scanner " SORVANE_VERSION},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.arguments.back());
        HelperProcess process({testCase.arguments, {}, {}, false});
        process.closeInput();
        const int status = process.finish();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        ASSERT_FALSE(process.lines().empty());
        EXPECT_EQ(process.lines().front(), testCase.firstLine);
        EXPECT_EQ(process.errorText(), "");
    }
}

TEST(HelperRun, AMountPointIsListedEmptyAndNotEntered) {
    if (!runningAsRoot() || std::system("unshare -m true 2>/dev/null") != 0) {
        GTEST_SKIP() << "needs root and mount namespaces";
    }
    TempTree tree;
    tree.folder("mnt");
    tree.file("outside", 3'000);
    const std::string script =
        "mount -t tmpfs tmpfs \"$0\" && head -c 100000 /dev/zero > \"$0\"/inside && exec \"$@\"";
    const HelperRun run =
        runHelper(tree.root(), {}, {},
                  {"unshare", "-m", "--propagation", "private", "sh", "-c", script, tree.path("mnt")});
    expectWellFormedRun(run);
    const ScanResult& result = run.result();
    EXPECT_EQ(result.totalSize, 3'000U);
    // du runs outside the namespace, where the folder is no mount point and its own blocks count.
    struct stat folder {};
    ASSERT_EQ(::lstat(tree.path("mnt").c_str(), &folder), 0);
    EXPECT_EQ(result.totalAllocated,
              duBytes(tree.root()) - static_cast<std::uint64_t>(folder.st_blocks) * 512U);
    EXPECT_EQ(result.totalDirs, 2U);
    const TreeNode* mount = nodeAt(result.root, tree.path("mnt"));
    ASSERT_NE(mount, nullptr);
    EXPECT_EQ(mount->kind, NodeKind::dir);
    EXPECT_TRUE(mount->isComplete);
    EXPECT_FALSE(mount->isResumable);
    EXPECT_EQ(mount->size, 0U);
    EXPECT_FALSE(mount->children.has_value());
}

// A limit of open files far below what the walk would like to keep open: every folder is still
// counted, none is reported unreadable.
TEST(HelperRun, ALowOpenFileLimitSlowsTheWalkButDropsNoFolder) {
    TempTree tree;
    for (int top = 0; top < 12; ++top) {
        std::string path = "top" + std::to_string(top);
        tree.folder(path);
        for (int level = 0; level < 8; ++level) {
            path += "/level" + std::to_string(level);
            tree.folder(path);
            for (int side = 0; side < 3; ++side) {
                tree.folder(path + "/side" + std::to_string(side));
                tree.file(path + "/side" + std::to_string(side) + "/f", 100);
            }
        }
    }
    for (const std::string limit : {"--nofile=12:12", "--nofile=24:24"}) {
        const HelperRun run = runHelper(tree.root(), {}, {"RUST_SCANNER_THREADS=8"}, {"prlimit", limit});
        expectWellFormedRun(run);
        EXPECT_EQ(run.result().errors, 0U) << limit;
        EXPECT_TRUE(run.result().root.isComplete) << limit;
        expectTotalsLikeDuAndFind(run.result(), tree.root());
    }
}

#ifdef __SANITIZE_ADDRESS__
constexpr bool sanitizedBuild = true;
#else
constexpr bool sanitizedBuild = false;
#endif

// The command that runs the helper as an unprivileged user (from root).
std::vector<std::string> asNobody() {
    return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

// For a tree of "open/a" (2,000 bytes) beside the folder `closed`, whose contents cannot be counted.
void expectOnlyTheOpenFolderCounted(const ScanResult& result, const TempTree& tree,
                                    const std::string& closed) {
    EXPECT_EQ(result.errors, 1U);
    EXPECT_EQ(result.totalSize, 2'000U);
    EXPECT_FALSE(result.root.isComplete);
    EXPECT_TRUE(nodeAt(result.root, tree.path("open"))->isComplete);
    const TreeNode* node = nodeAt(result.root, tree.path(closed));
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->isComplete);
    EXPECT_FALSE(node->isResumable); // a deeper scan could read it no better
    EXPECT_EQ(node->size, 0U);
}

TEST(HelperRun, UnreadableFoldersAreCountedAsErrorsAndListedIncompleteAndEmpty) {
    if (!runningAsRoot()) {
        GTEST_SKIP() << "needs root to run the helper as another user";
    }
    TempTree tree;
    tree.folder("open");
    tree.file("open/a", 2'000);
    tree.folder("locked");
    tree.file("locked/secret", 90'000);
    ASSERT_EQ(::chmod(tree.path("locked").c_str(), 0700), 0);
    const std::string nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    const HelperRun run = runHelper(tree.root(), {}, {}, asNobody());
    expectWellFormedRun(run);
    const ScanResult& result = run.result();
    expectOnlyTheOpenFolderCounted(result, tree, "locked");
    EXPECT_EQ(result.totalAllocated, duBytes(tree.root(), nobody));
    EXPECT_FALSE(nodeAt(result.root, tree.path("locked"))->childCount.has_value());

    const HelperRun refused = runHelper(tree.path("locked"), {}, {}, asNobody());
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.errorText.find("permission"), std::string::npos) << refused.errorText;
}

// Inputs that once gave a wrong answer or no answer at all. Root searches every folder whatever its
// mode, so an unsearchable folder is looked at as another user there.
TEST(HelperRun, BadInputsGiveAnHonestResultOrAClearFailure) {
    struct Case {
        std::string name;
        std::function<void(const TempTree&)> build;
        std::vector<std::string> prefix;
        // The sanitizers' runtime needs descriptors of its own, which a tiny limit does not leave.
        bool needsPlainRuntime;
        int exitCode;
        std::string standardError; // a part of it; empty for none at all
        std::function<void(const TempTree&, const HelperRun&)> check;
    };
    const std::vector<Case> cases{
        {"a folder that can be listed but not searched (mode 444) is incomplete, not empty and complete",
         [](const TempTree& tree) {
             tree.folder("open");
             tree.file("open/a", 2'000);
             tree.folder("shut");
             tree.file("shut/inside", 90'000);
             ASSERT_EQ(::chmod(tree.path("shut").c_str(), 0444), 0);
         },
         runningAsRoot() ? asNobody() : std::vector<std::string>{}, false, 0, "",
         [](const TempTree& tree, const HelperRun& run) {
             expectOnlyTheOpenFolderCounted(run.result(), tree, "shut");
         }},
        {"too few descriptors to open any folder fail after a bounded wait",
         [](const TempTree& tree) {
             tree.folder("a");
             tree.folder("a/b");
             tree.folder("a/b/c");
             tree.file("a/b/c/f", 10);
         },
         {"prlimit", "--nofile=6"},
         true,
         4,
         "The scan ran out of file descriptors: no folder could be opened for",
         [](const TempTree&, const HelperRun& run) {
             EXPECT_TRUE(run.ofKind(ScannerRecord::RecordKind::result).empty());
             EXPECT_NE(run.errorText.find("may open 6 files at most"), std::string::npos) << run.errorText;
             EXPECT_EQ(run.errorText.find('\n'), run.errorText.size() - 1) << run.errorText;
         }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        if (testCase.needsPlainRuntime && sanitizedBuild) {
            continue;
        }
        TempTree tree;
        testCase.build(tree);
        const HelperRun run = runHelper(tree.root(), {}, {}, testCase.prefix);
        EXPECT_EQ(run.exitCode, testCase.exitCode) << run.errorText;
        if (testCase.standardError.empty()) {
            EXPECT_EQ(run.errorText, "");
        } else {
            EXPECT_NE(run.errorText.find(testCase.standardError), std::string::npos) << run.errorText;
        }
        testCase.check(tree, run);
    }
}

} // namespace
} // namespace sorvane::scanner::testing
