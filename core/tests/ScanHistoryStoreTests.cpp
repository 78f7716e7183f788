/*
 * Runs the scan history against real files: a JSON index of recent scans, latest save first, next
 * to a folder of snapshots holding the full results. A save writes its snapshot first, then puts
 * the scan at the head of the index, cuts the index to 20 entries and clears out old stray files.
 * Loading a result by folder goes through the index to a snapshot, so damage to either one
 * surfaces as an Error. A lock file serialises writers, which the thread and process tests put
 * under load. Many tests edit the files behind the store's back and then check both what it
 * reports and what it left on disk.
 */
#include <sorvane/testsupport/TemporaryFolder.h>
#include "TestTrees.h"

#include <sorvane/core/Error.h>
#include <sorvane/core/FileLock.h>
#include <sorvane/core/ScanHistoryStore.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <thread>

namespace sorvane {
namespace {

using namespace testfolders;
using namespace testtrees;

class ScanHistoryStoreTest : public ::testing::Test {
protected:
    // Builds a folder holding one file "f". The totals and the duration set here reappear in the
    // index entry that the first save test spells out.
    static ScanResult scanOf(const std::string& id, const std::string& target, std::uint64_t size = 10) {
        ScanResult result = resultOf(id, folderNode(target, {fileNode(target + "/f", size)}),
                                     {fileEntry(target + "/f", size)});
        result.totalFiles = 1;
        result.totalDirs = 1;
        result.durationMs = 1234;
        return result;
    }

    // Keeps the order and any duplicates of the index, because tests check both.
    [[nodiscard]] std::vector<std::string> indexIds() const {
        std::vector<std::string> ids;
        for (const RecentScan& scan : store.loadRecentScans()) {
            ids.push_back(scan.id);
        }
        return ids;
    }

    // Takes the file stem, not the scan id; the two differ when an id has characters that a
    // snapshot name cannot keep.
    [[nodiscard]] std::filesystem::path snapshot(const std::string& stem) const {
        return store.snapshotsURL() / (stem + ".json");
    }

    // Every name in the folder; snapshots without ".json".
    [[nodiscard]] static std::set<std::string> names(const std::filesystem::path& folder) {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator{folder}) {
            const std::filesystem::path name = entry.path().filename();
            // Only ".json" is cut off. Another ending stays, so a leftover temporary file or the
            // lock file shows up under its full name.
            found.insert(name.extension() == ".json" ? name.stem().string() : name.string());
        }
        return found;
    }

    // The index holds `expected` entries, and every snapshot on disk belongs to one of them.
    void expectIndexAndSnapshotsAgree(std::size_t expected) const {
        // The count is checked separately because the set below would swallow a duplicate entry.
        // Comparing ids with file names works only for ids that are kept unchanged as stems, such
        // as "T0-1" or "child-100".
        const std::vector<std::string> ids = indexIds();
        EXPECT_EQ(ids.size(), expected);
        EXPECT_EQ(names(store.snapshotsURL()), (std::set<std::string>{ids.begin(), ids.end()}));
    }

    // Must stay declared before store: members are initialised in this order, and the store's path
    // is built from this folder.
    TemporaryFolder folder;
    ScanHistoryStore store{folder.path() / "history"};
};

TEST(ScanHistoryStoreDefaults, BaseFolderIsInApplicationSupport) {
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied at once, since the setenv call below may invalidate the string that getenv returned.
    const std::string saved = previous == nullptr ? "" : previous;
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(ScanHistoryStore::defaultBaseURL(), "/data/home/Sorvane/ScanHistory");
    // A variable that was not set has to be unset again; putting back an empty value would be a
    // different state for later tests.
    if (previous == nullptr) {
        ::unsetenv("XDG_DATA_HOME");
    } else {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    }
    EXPECT_EQ(ScanHistoryStore::maxRecentScans, 20U);
}

TEST_F(ScanHistoryStoreTest, FirstSaveCreatesTheFolders) {
    EXPECT_EQ(store.indexURL(), folder.path() / "history" / "recents.json");
    EXPECT_TRUE(store.loadRecentScans().empty());
    // A scan without a snapshot is an empty result, not an error.
    EXPECT_EQ(store.loadResult("A"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(store.baseURL())); // reads create nothing

    const ScanResult result = scanOf("A", "/data");
    store.save(result);
    EXPECT_TRUE(std::filesystem::is_regular_file(snapshot("A")));
    EXPECT_EQ(store.loadRecentScans(),
              (std::vector<RecentScan>{{"A", "/data", "data", 10, 1, 1, 1'700'000'000'000, 1234}}));
    EXPECT_EQ(store.loadResult("A"), result);
    // Pretty printed, keys in code-point order.
    const std::string index = readText(store.indexURL());
    EXPECT_NE(index.find('\n'), std::string::npos);
    EXPECT_LT(index.find("\"durationMs\""), index.find("\"id\""));
    EXPECT_LT(index.find("\"totalFiles\""), index.find("\"totalSize\""));
}

TEST_F(ScanHistoryStoreTest, ResavingAnIdentifierReplacesItAndPutsItFirst) {
    store.save(scanOf("A", "/a"));
    store.save(scanOf("B", "/b"));
    const ScanResult changed = scanOf("A", "/a", 99);
    store.save(changed);
    // Saving A again moves it ahead of B and leaves a single entry for it.
    EXPECT_EQ(indexIds(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(store.loadResult("A"), changed);
}

TEST_F(ScanHistoryStoreTest, AnIndexHoldingTheIdentifierTwiceLosesEveryCopy) {
    store.save(scanOf("A", "/a"));
    store.save(scanOf("B", "/b"));
    std::string doubled = readText(store.indexURL());
    // Cuts the outer brackets off the array. For "[x]" the closing bracket is at 2, so one
    // character is taken from position 1, giving "x".
    const std::string entries = doubled.substr(1, doubled.rfind(']') - 1);
    writeText(store.indexURL(), "[" + entries + "," + entries + "]");
    ASSERT_EQ(indexIds(), (std::vector<std::string>{"B", "A", "B", "A"}));
    store.save(scanOf("A", "/a"));
    // The save drops both old entries of A before adding the new one; the doubled B is not its
    // concern and stays.
    EXPECT_EQ(indexIds(), (std::vector<std::string>{"A", "B", "B"}));
}

TEST_F(ScanHistoryStoreTest, KeepsTwentyEntriesAndDeletesTheSnapshotsOfTheRest) {
    for (int i = 1; i <= 20; ++i) {
        store.save(scanOf("S" + std::to_string(i), "/same")); // one entry per scan, never merged by folder
    }
    ASSERT_EQ(store.loadRecentScans().size(), 20U);
    // The twenty-first save pushes out S1, the oldest, and leaves S21 down to S2.
    store.save(scanOf("S21", "/same"));
    const std::vector<std::string> ids = indexIds();
    EXPECT_EQ(ids.size(), 20U);
    EXPECT_EQ(ids.front(), "S21");
    EXPECT_EQ(ids.back(), "S2");
    EXPECT_FALSE(std::filesystem::exists(snapshot("S1")));
    EXPECT_TRUE(std::filesystem::exists(snapshot("S2")));

    // A snapshot that cannot be deleted (here a folder with something in it) does not fail the save.
    std::filesystem::remove(snapshot("S2"));
    // A folder now stands where the snapshot file S2.json was. Because it is not empty, a plain
    // remove fails on it when S22 pushes S2 out, yet the index still moves on to end with S3.
    std::filesystem::create_directories(snapshot("S2") / "inside");
    store.save(scanOf("S22", "/same"));
    EXPECT_EQ(store.loadRecentScans().size(), 20U);
    EXPECT_EQ(indexIds().back(), "S3");
}

TEST_F(ScanHistoryStoreTest, SaveOrderNotScanTimeDecides) {
    ScanResult older = scanOf("new-save", "/x");
    // Claims a scan time far before that of the other scan, but is saved after it and so comes
    // first.
    older.scannedAt = 1;
    store.save(scanOf("old-save", "/x"));
    store.save(older);
    EXPECT_EQ(indexIds(), (std::vector<std::string>{"new-save", "old-save"}));
}

TEST_F(ScanHistoryStoreTest, MostRecentResultOfAFolder) {
    store.save(scanOf("root", "/"));
    store.save(scanOf("older", "/data/photos"));
    store.save(scanOf("newer", "/data/photos/"));
    store.save(scanOf("other", "/data/other"));

    // Returns the scan id, or a marker when there is no result, so that a failed check prints
    // something readable.
    const auto idOf = [this](std::string_view target,
                             std::optional<std::string_view> excluding = std::nullopt) {
        const auto result = store.loadMostRecentResult(target, excluding);
        return result ? result->scanId : std::string{"<none>"};
    };
    EXPECT_EQ(idOf("/data/photos"), "newer");
    // Paths are compared in normalised form, for the stored target as well as for the query: a
    // trailing slash does not count, and "/data/./other/../photos" comes down to "/data/photos".
    EXPECT_EQ(idOf("/data/photos/"), "newer");
    EXPECT_EQ(idOf("/data/./other/../photos"), "newer");
    // Leaving out the newest match lets the next one for the same folder answer.
    EXPECT_EQ(idOf("/data/photos", "newer"), "older");
    // Letter case does count in paths.
    EXPECT_EQ(idOf("/data/Photos"), "<none>");
    EXPECT_EQ(idOf("/"), "root");
    // Only a scan of this very folder answers; neither the scan of its parent "/" nor those of its
    // subfolders stand in.
    EXPECT_EQ(idOf("/data"), "<none>");

    // The newest matching entry decides even when its snapshot is gone.
    std::filesystem::remove(snapshot("newer"));
    // There is no falling back to "older", although its snapshot is still there.
    EXPECT_EQ(idOf("/data/photos"), "<none>");
    EXPECT_EQ(store.loadResult("newer"), std::nullopt);
}

TEST_F(ScanHistoryStoreTest, DeleteRewritesTheIndexAndRemovesTheSnapshot) {
    // Deleting from a history that does not exist yet still creates the folders and writes an
    // empty index.
    store.deleteScan("nothing");
    EXPECT_TRUE(std::filesystem::is_directory(store.snapshotsURL()));
    EXPECT_EQ(readText(store.indexURL()), "[]");

    store.save(scanOf("A", "/a"));
    store.save(scanOf("B", "/b"));
    store.deleteScan("missing");
    EXPECT_EQ(indexIds(), (std::vector<std::string>{"B", "A"}));
    store.deleteScan("B");
    EXPECT_EQ(indexIds(), (std::vector<std::string>{"A"}));
    EXPECT_FALSE(std::filesystem::exists(snapshot("B")));
    store.deleteScan("B"); // the snapshot is gone already: no failure
}

TEST_F(ScanHistoryStoreTest, SnapshotNamesKeepOnlyLettersNumbersDashAndUnderscore) {
    // Pairs of scan id and expected file stem. A character that is not kept becomes a dash of its
    // own, so the six characters of "../../" give six dashes and the name cannot climb out of the
    // folder. Letters and numbers go by Unicode: the accented e survives both as one code point
    // and as a letter with a combining mark, and so does an Arabic digit.
    const std::pair<std::string, std::string> cases[] = {
        {"0F3A-99_b", "0F3A-99_b"},
        {"a/b:c d.e", "a-b-c-d-e"},
        {"../../escape", "------escape"},
        {"caf\u00e9 e\u0301 \u0663", "caf\u00e9-e\u0301-\u0663"},
        {"", ""},
    };
    for (const auto& [id, stem] : cases) {
        store.save(scanOf(id, "/t"));
        EXPECT_TRUE(std::filesystem::is_regular_file(snapshot(stem))) << id;
        // The id inside the snapshot is unaltered, whatever happened to the file name.
        EXPECT_EQ(store.loadResult(id).value().scanId, id);
    }
    // As many files as cases means that no two of these ids ended up sharing a snapshot.
    EXPECT_EQ(entryCount(store.snapshotsURL()), std::size(cases));
}

TEST_F(ScanHistoryStoreTest, ADamagedIndexIsReportedAndNeverReplaced) {
    // Among these are text cut off in the middle, an object in place of the array, an entry
    // without durationMs, a negative size, a null id, a byte that is not valid UTF-8, and a second
    // array after the first. One bad entry is enough to refuse the whole index.
    const std::string damaged[] = {
        "",
        "[{\"id\":\"A\"",
        "not json",
        "{\"id\":\"A\"}",
        "[{\"id\":\"A\",\"targetPath\":\"/"
        "a\",\"rootName\":\"a\",\"totalSize\":1,\"totalFiles\":1,\"totalDirs\":1,"
        "\"scannedAt\":1}]",
        "[{\"id\":\"A\",\"targetPath\":\"/"
        "a\",\"rootName\":\"a\",\"totalSize\":-1,\"totalFiles\":1,\"totalDirs\":1,"
        "\"scannedAt\":1,\"durationMs\":1}]",
        "[{\"id\":null,\"targetPath\":\"/"
        "a\",\"rootName\":\"a\",\"totalSize\":1,\"totalFiles\":1,\"totalDirs\":1,"
        "\"scannedAt\":1,\"durationMs\":1}]",
        "[{\"id\":\"\xff\",\"targetPath\":\"/"
        "a\",\"rootName\":\"a\",\"totalSize\":1,\"totalFiles\":1,\"totalDirs\":1,"
        "\"scannedAt\":1,\"durationMs\":1}]",
        "[] []",
    };
    // The index is written directly below, so its folder has to exist; creating the snapshots
    // folder creates its parent too.
    std::filesystem::create_directories(store.snapshotsURL());
    for (const std::string& content : damaged) {
        writeText(store.indexURL(), content);
        EXPECT_THROW((void)store.loadRecentScans(), Error) << content;
        EXPECT_THROW((void)store.loadMostRecentResult("/a", std::nullopt), Error) << content;
        // Refusing here matters as well, as deletion rewrites the index and would otherwise
        // replace the damaged one.
        EXPECT_THROW(store.deleteScan("A"), Error) << content;
        // The snapshot is written before the index is read; the index stays as it was.
        std::filesystem::remove(snapshot("new"));
        EXPECT_THROW(store.save(scanOf("new", "/new")), Error) << content;
        EXPECT_TRUE(std::filesystem::exists(snapshot("new"))) << content;
        EXPECT_EQ(readText(store.indexURL()), content);
    }
}

TEST_F(ScanHistoryStoreTest, TheErrorNamesTheFile) {
    std::filesystem::create_directories(store.baseURL());
    // Valid JSON, but the entry has nothing except an id. The message has to give both the path of
    // the index and a field that is absent.
    writeText(store.indexURL(), "[{\"id\":\"A\"}]");
    try {
        (void)store.loadRecentScans();
        FAIL() << "no error";
    } catch (const Error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(store.indexURL().string()), std::string::npos) << message;
        EXPECT_NE(message.find("targetPath"), std::string::npos) << message;
    }
}

TEST_F(ScanHistoryStoreTest, AnIndexThatCannotBeReadStopsTheSaveAfterTheSnapshot) {
    // A folder in place of the index file makes reading fail for every user, whereas taking away
    // read permission would not stop root.
    std::filesystem::create_directories(store.indexURL());
    EXPECT_THROW(store.save(scanOf("A", "/a")), Error);
    EXPECT_TRUE(std::filesystem::exists(snapshot("A")));
    EXPECT_TRUE(std::filesystem::is_directory(store.indexURL()));
}

TEST_F(ScanHistoryStoreTest, UnreadableSnapshotsFailWithoutACrash) {
    store.save(scanOf("A", "/a"));
    const std::string valid = readText(snapshot("A"));
    std::string deep = R"({"scanId":"A","targetPath":"/a","totalSize":0,"totalAllocated":0,"totalFiles":0,)"
                       R"("totalDirs":0,"largestFiles":[],"errors":0,"cancelled":false,"durationMs":0,)"
                       R"("scannedAt":0,"root":)";
    // Deep enough to exhaust the stack if reading the tree, or destroying it afterwards, takes one
    // nested call per level.
    constexpr int depth = 100'000;
    for (int i = 0; i < depth; ++i) {
        deep +=
            R"({"name":"d","path":"/a","type":"dir","size":0,"allocated":0,"category":"other","mtimeMs":0,)"
            R"("children":[)";
    }
    deep +=
        R"({"name":"f","path":"/a/f","type":"file","size":0,"allocated":0,"category":"other","mtimeMs":0})";
    // Closes as many folders as were opened above; the single brace after the loop ends the result
    // itself.
    for (int i = 0; i < depth; ++i) {
        deep += "]}";
    }
    deep += "}";
    std::string illFormedText = valid;
    // Replaces the first quoted "/a", four characters with its quotes, by a slash and the byte
    // 0xFF. The JSON structure stays intact, so only a check of the text encoding can refuse it.
    illFormedText.replace(illFormedText.find("\"/a\""), 4, "\"/\xff\"");
    // The other cases include a snapshot cut in half, one with a UTF-16 byte order mark in front,
    // and JSON whose top level is not an object.
    const std::string damaged[] = {
        valid.substr(0, valid.size() / 2), "\xff\xfe" + valid, illFormedText, "[]", "null", ""};
    for (const std::string& content : damaged) {
        writeText(snapshot("A"), content);
        EXPECT_THROW((void)store.loadResult("A"), Error);
        EXPECT_THROW((void)store.loadMostRecentResult("/a", std::nullopt), Error);
        // A failed load leaves the damaged file as it was.
        EXPECT_EQ(readText(snapshot("A")), content);
    }
    writeText(snapshot("A"), deep);
    try {
        const auto loaded = store.loadResult("A");
        EXPECT_TRUE(loaded.has_value());
    } catch (const Error&) {
        // Refusing a tree that deep is as good as loading it; crashing is not.
    }
}

TEST_F(ScanHistoryStoreTest, StoredFilesThatAreNotRegularFilesFailAtOnce) {
    store.save(scanOf("A", "/a"));
    std::filesystem::remove(snapshot("A"));
    // Reading /dev/zero has no end, so the file type must be checked before the content is read.
    // The link itself does not help: what counts is the file it leads to.
    std::filesystem::create_symlink("/dev/zero", snapshot("A"));
    EXPECT_THROW((void)store.loadResult("A"), Error);
    EXPECT_THROW((void)store.loadMostRecentResult("/a", std::nullopt), Error);

    std::filesystem::remove(store.indexURL());
    // Opening a FIFO to read normally blocks until a writer appears, so a store that simply opened
    // it would hang here instead of failing.
    ASSERT_EQ(::mkfifo(store.indexURL().c_str(), 0600), 0);
    try {
        (void)store.loadRecentScans();
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string{error.what()},
                  "Could not read \u201c" + store.indexURL().string() + "\u201d: it is not a regular file.");
    }
    // The save has to read the index too; it fails and leaves the FIFO in place.
    EXPECT_THROW(store.save(scanOf("B", "/b")), Error);
    EXPECT_TRUE(std::filesystem::is_fifo(store.indexURL()));
}

TEST_F(ScanHistoryStoreTest, SavedScansArePrivateToTheirOwner) {
    // Under this common mask, default creation would give 0755 folders and 0644 files, so the
    // stricter modes below must come from the store. The mask belongs to the whole process and is
    // put back right after the save.
    const mode_t previous = ::umask(022);
    store.save(scanOf("A", "/a"));
    ::umask(previous);
    const auto mode = [](const std::filesystem::path& path) {
        struct stat status {};
        EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
        // Drops the file type bits and keeps the permissions together with the set-id and sticky
        // bits.
        return status.st_mode & 07777U;
    };
    EXPECT_EQ(mode(store.baseURL()), 0700U);
    EXPECT_EQ(mode(store.snapshotsURL()), 0700U);
    EXPECT_EQ(mode(snapshot("A")), 0600U);
    EXPECT_EQ(mode(store.indexURL()), 0600U);
    EXPECT_EQ(mode(store.lockURL()), 0600U);
}

// Without serialisation, threads saving at once lose one another's index entries.
TEST_F(ScanHistoryStoreTest, SavesFromManyThreadsKeepEveryEntry) {
    // Four threads with 4 saves give 16 entries, which all fit; with 6 they give 24, so trimming
    // to 20 happens while other threads are saving.
    for (const int savesPerThread : {4, 6}) {
        SCOPED_TRACE(savesPerThread);
        std::filesystem::remove_all(store.baseURL());
        std::vector<std::thread> threads;
        for (int thread = 0; thread < 4; ++thread) {
            // The loop variable is captured by value because it changes while the thread runs.
            threads.emplace_back([this, thread, savesPerThread] {
                for (int save = 0; save < savesPerThread; ++save) {
                    const std::string id = "T" + std::to_string(thread) + "-" + std::to_string(save);
                    store.save(scanOf(id, "/" + id));
                }
            });
        }
        // Joined before the history is read, and before the vector goes away: destroying a thread
        // that is still joinable ends the program.
        for (auto& thread : threads) {
            thread.join();
        }
        expectIndexAndSnapshotsAgree(std::min<std::size_t>(4U * static_cast<std::size_t>(savesPerThread),
                                                           ScanHistoryStore::maxRecentScans));
    }
}

// Two processes saving 15 scans each: the newest 20 of the 30 are kept, each process's in its order,
// and no snapshot is left without an entry.
TEST_F(ScanHistoryStoreTest, SavesFromTwoProcessesLeaveAConsistentHistory) {
    // The lock file lies in the base folder and is taken before any save could have created that
    // folder.
    std::filesystem::create_directories(store.snapshotsURL());
    // Held across the fork. Whichever process releases its copy first waits in its first save
    // until the other has released too, so the saves overlap rather than run one process after the
    // other.
    std::optional<FileLock> startTogether{store.lockURL()};
    const auto saveFifteen = [this](const std::string& process) {
        ScanHistoryStore own{store.baseURL()};
        for (int save = 0; save < 15; ++save) {
            // Starting at 100 keeps the numbers at three digits, 100 to 114, so that sorting them
            // as text matches the order of saving.
            const std::string id = process + "-" + std::to_string(100 + save);
            own.save(scanOf(id, "/" + id));
        }
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        startTogether.reset(); // the lock is the descriptor both processes share until both close it
        int status = 0;
        // No exception may leave this block, or the child would carry on as a second copy of the
        // test run. It reports failure through its exit status, and _exit skips the exit handlers
        // inherited from the parent.
        try {
            saveFifteen("child");
        } catch (...) {
            status = 1;
        }
        ::_exit(status);
    }
    startTogether.reset();
    saveFifteen("parent");
    int status = 0;
    // The child must have finished before the files are examined.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    expectIndexAndSnapshotsAgree(ScanHistoryStore::maxRecentScans);
    for (const std::string process : {"child-", "parent-"}) {
        std::vector<std::string> own;
        for (const std::string& id : indexIds()) {
            if (id.starts_with(process)) {
                own.push_back(id);
            }
        }
        // Read backwards the ids must rise, for instance from 105 to 114.
        EXPECT_TRUE(std::is_sorted(own.rbegin(), own.rend())) << process; // newest first
    }
    // Shows that no temporary file is left over; "recents" is recents.json without its ending.
    EXPECT_EQ(names(store.baseURL()), (std::set<std::string>{"recents", "recents.json.lock", "snapshots"}));
}

TEST_F(ScanHistoryStoreTest, ASaveRemovesOldStrayFilesButNotFreshOnes) {
    // This snapshot has an index entry, which protects it below however old it gets.
    store.save(scanOf("named", "/named"));
    const auto age = [](const std::filesystem::path& path, std::chrono::seconds howOld) {
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - howOld);
    };
    // A minute to either side of the limit leaves room for the time that passes before the save
    // looks at the files.
    const auto old = ScanHistoryStore::strayFileAge + std::chrono::seconds{60};
    const auto fresh = ScanHistoryStore::strayFileAge - std::chrono::seconds{60};
    // To be removed, a file must be past the age limit and also look like the store's own: a
    // snapshot without an index entry, or a temporary file named with a leading dot, the JSON file
    // name, a hexadecimal part and ".tmp". So notes.txt and .hidden.tmp stay although they are
    // old.
    const struct {
        std::filesystem::path path;
        std::chrono::seconds age;
        bool removed;
    } cases[] = {
        {snapshot("orphan-old"), old, true},
        {snapshot("orphan-fresh"), fresh, false},
        {snapshot("named"), old, false},
        {store.snapshotsURL() / ".orphan-old.json.0123456789ab.tmp", old, true},
        {store.snapshotsURL() / ".orphan-fresh.json.0123456789ab.tmp", fresh, false},
        {store.baseURL() / ".recents.json.ba9876543210.tmp", old, true},
        {store.snapshotsURL() / "notes.txt", old, false},
        {store.snapshotsURL() / ".hidden.tmp", old, false},
    };
    for (const auto& c : cases) {
        // Only missing files get placeholder content, which spares the real snapshot of "named".
        if (!std::filesystem::exists(c.path)) {
            writeText(c.path, "{}");
        }
        // Set after writing, because writing would move the time back to now.
        age(c.path, c.age);
    }
    // Saving an unrelated scan is what triggers the clearing, in the base folder as well as among
    // the snapshots.
    store.save(scanOf("next", "/next"));
    for (const auto& c : cases) {
        EXPECT_EQ(std::filesystem::exists(c.path), !c.removed) << c.path;
    }
}

} // namespace
} // namespace sorvane
