#include <sorvane/core/Error.h>
#include <sorvane/core/UniqueFd.h>
#include <sorvane/services/DuplicateFinderService.h>
#include <sorvane/core/FileIdentity.h>
#include <sorvane/services/platform/ChildProcess.h>
#include <sorvane/testsupport/BytesOnDisk.h>
#include <sorvane/testsupport/FileClock.h>

#include "support/FileTreeFixture.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stop_token>

namespace sorvane {
namespace {

using Candidate = DuplicateFinderService::Candidate;
using ::testing::ElementsAre;

std::string qtHash(std::string_view content, QCryptographicHash::Algorithm algorithm) {
    return QCryptographicHash::hash(QByteArrayView{content.data(), static_cast<qsizetype>(content.size())},
                                    algorithm)
        .toHex()
        .toStdString();
}

std::vector<std::vector<std::string>> groupPaths(const DuplicateScanResult& result) {
    std::vector<std::vector<std::string>> paths;
    for (const auto& group : result.groups) {
        auto& files = paths.emplace_back();
        for (const auto& file : group.files) {
            files.push_back(file.path);
        }
    }
    return paths;
}

std::string readFile(const std::string& path) {
    std::ifstream file{path, std::ios::binary};
    return {std::istreambuf_iterator<char>{file}, std::istreambuf_iterator<char>{}};
}

DuplicateScanResult scanWithoutProgress(const std::vector<std::string>& roots) {
    DuplicateFinderService finder;
    return finder.scan(roots, {}, std::stop_token{});
}

TEST(DuplicateFinderRoots, NormalisedDeduplicatedAndNested) {
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{}, {}},
        {{"/a", "/a/", "/a/b"}, {"/a"}},
        {{"/a/b", "/a"}, {"/a"}},
        {{"/a", "/a b"}, {"/a", "/a b"}},
        {{"/x/y", "/", "/z"}, {"/"}},
        {{"/a/./b/../c", "/a/c/d"}, {"/a/c"}},
        {{"/ab", "/a"}, {"/a", "/ab"}},
        {{"/caf\u00e9", "/cafe\u0301/x"}, {"/caf\u00e9"}},
    };
    for (const auto& [roots, expected] : cases) {
        EXPECT_EQ(DuplicateFinderService::topLevelRoots(roots), expected) << ::testing::PrintToString(roots);
    }
}

TEST(DuplicateFinderRoots, EmptyListGivesEmptyResultWithoutProgress) {
    DuplicateFinderService finder;
    int calls = 0;
    const auto result = finder.scan(
        {}, [&](const DuplicateScanProgress&) { ++calls; }, std::stop_token{});
    EXPECT_TRUE(result.roots.empty());
    EXPECT_TRUE(result.groups.empty());
    EXPECT_EQ(calls, 0);
}

TEST(DuplicateFinderCategory, FromLowerCasedExtension) {
    const std::pair<std::string_view, FileCategory> cases[] = {
        {"/x/README", FileCategory::other},
        {"/x/Photo.JPG", FileCategory::images},
        {"/x/backup.tar.gz", FileCategory::archives},
        {"/x/Tool.app", FileCategory::apps},
        {"/x/.mp3", FileCategory::other},
        {"/x/song.FLAC", FileCategory::audio},
    };
    for (const auto& [path, category] : cases) {
        EXPECT_EQ(DuplicateFinderService::category(path), category) << path;
    }
}

TEST(DuplicateFinderKeeper, NearestRootThenOldestThenShortestNameThenSmallestPath) {
    const Date early = Date{std::chrono::seconds{1000}};
    const Date late = Date{std::chrono::seconds{2000}};
    const auto candidate = [](std::string path, Date createdAt) {
        return Candidate{std::move(path), 1, distantPast, createdAt, {}, 1};
    };
    struct Case {
        std::vector<Candidate> candidates;
        std::size_t keeper;
    };
    const std::vector<Case> cases = {
        {{}, 0},
        {{candidate("/x/a/photo.jpg", early), candidate("/x/photo (1).jpg", late)}, 1},
        {{candidate("/x//a.txt", late), candidate("/y/a.txt", early)}, 1},
        {{candidate("/x/long.txt", early), candidate("/y/s.txt", early)}, 1},
        {{candidate("/y/b.txt", early), candidate("/x/b.txt", early)}, 1},
        {{candidate("/x/\u00e9.txt", early), candidate("/x/e.txt", early)}, 1},
        {{candidate("/x/same", early), candidate("/x/same", early)}, 0},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        EXPECT_EQ(DuplicateFinderService::keeperIndex(cases[index].candidates), cases[index].keeper)
            << "case " << index;
    }
}

class DuplicateFinderFiles : public testsupport::FileTreeFixture {};

TEST_F(DuplicateFinderFiles, QuickHashReadsHeadAndTailWindows) {
    for (const std::size_t size : {std::size_t{10}, std::size_t{65'536}, std::size_t{65'537},
                                   std::size_t{100'000}, std::size_t{131'072}, std::size_t{300'000}}) {
        const std::string content = bytes(size, 7);
        const std::string file = write("file.bin", content);
        const std::string windows =
            size > 65'536 ? content.substr(0, 65'536) + content.substr(size - 65'536) : content;
        EXPECT_EQ(DuplicateFinderService::quickHash(file, size), qtHash(windows, QCryptographicHash::Sha1))
            << size;
        EXPECT_EQ(DuplicateFinderService::sha256(file, size, {}), qtHash(content, QCryptographicHash::Sha256))
            << size;
    }
}

TEST_F(DuplicateFinderFiles, HashesOfFilesThatCannotBeReadOrChanged) {
    const std::string file = write("file.bin", bytes(5000, 1));
    EXPECT_EQ(DuplicateFinderService::sha256(file, 4999, {}), std::nullopt) << "grew since the walk";
    EXPECT_EQ(DuplicateFinderService::sha256(file, 5001, {}), std::nullopt) << "shrank since the walk";
    EXPECT_EQ(DuplicateFinderService::quickHash(path("missing"), 10), std::nullopt);
    EXPECT_EQ(DuplicateFinderService::sha256(path("missing"), 10, {}), std::nullopt);

    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    EXPECT_EQ(DuplicateFinderService::quickHash(path("pipe"), 10), std::nullopt);
    EXPECT_EQ(DuplicateFinderService::sha256(path("pipe"), 10, {}), std::nullopt);

    std::filesystem::create_symlink(file, path("link"));
    EXPECT_EQ(DuplicateFinderService::quickHash(path("link"), 5000), std::nullopt);

    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_EQ(DuplicateFinderService::sha256(file, 5000, stopped.get_token()), std::nullopt);
}

// A file rewritten after the walk, even to the same size, is no longer the file the walk listed: its
// digest would stand for bytes read after the walk and its identity for a state it has left, so it
// drops out. Alone, its new content would already keep it from its old copies; rewritten to the same
// content, or to the same new content as another copy, only that check keeps it out.
TEST_F(DuplicateFinderFiles, AFileRewrittenBeforeItsFullHashDropsOut) {
    // Larger than both quick windows: these are opened again by the full stage.
    const std::string original = bytes(200'000, 22);
    const std::string rewrite = bytes(200'000, 23);
    struct Case {
        const char* what;
        std::vector<std::string> rewritten;
        std::string content;
        std::vector<std::vector<std::string>> groups;
    };
    const std::vector<Case> cases = {
        {"one copy, with the content it had",
         {"large/b"},
         original,
         {{path("large/a"), path("large/c")}, {path("small/1"), path("small/2")}}},
        {"two copies, with one new content",
         {"large/b", "large/c"},
         rewrite,
         {{path("small/1"), path("small/2")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"large/a", "large/b", "large/c"}) {
            write(name, original);
        }
        // Read whole by the quick stage, the pair is counted on the caller's thread before the full stage
        // starts: its first report is the moment between the walk and the full hashes.
        write("small/1", bytes(100, 24));
        write("small/2", bytes(100, 24));
        std::map<std::string, FileIdentity> seen;
        for (const std::string& name : c.rewritten) {
            seen[name] = FileIdentity::at(path(name)).value();
        }
        std::once_flag rewriting;
        DuplicateFinderService finder;
        const auto result = finder.scan({path()},
                                        [&](const DuplicateScanProgress& progress) {
                                            if (progress.phase != DuplicateScanPhase::hashing) {
                                                return;
                                            }
                                            std::call_once(rewriting, [&] {
                                                for (const auto& [name, identity] : seen) {
                                                    testsupport::waitForFileClockToPass(identity, path());
                                                    write(name, c.content);
                                                }
                                            });
                                        },
                                        {});
        EXPECT_EQ(groupPaths(result), c.groups);
        for (const auto& group : result.groups) {
            for (const auto& file : group.files) {
                EXPECT_EQ(FileIdentity::at(file.path), file.identity) << file.path;
            }
        }
    }
}

// GIO reads XDG_DATA_HOME once per process, so the user's own Trash can only be put inside a search's
// root in a fresh process of this program that starts with it; the test below starts this one so.
TEST(DuplicateFinderTrash, DISABLED_WritesTheGroupsFoundBelowItsRoot) {
    const char* root = std::getenv("SORVANE_TEST_DUPLICATE_ROOT");
    const char* groups = std::getenv("SORVANE_TEST_GROUPS_FILE");
    ASSERT_TRUE(root != nullptr && groups != nullptr);
    std::ofstream out{groups};
    for (const auto& group : groupPaths(scanWithoutProgress({root}))) {
        for (const auto& file : group) {
            out << file << '\n';
        }
        out << '\n';
    }
}

// What lies in a Trash was thrown away already: a copy there is no reason to move the one still in
// use, and a file whose only copy is there has none. Folders that merely share a Trash's name are the
// user's own and are searched.
TEST_F(DuplicateFinderFiles, TrashFoldersAreNeverSearchedButTheirNamesakesAre) {
    const std::string kept = bytes(5000, 25);
    const std::string thrownAway = bytes(4000, 26);
    const std::string notes = bytes(3000, 27);
    write("live/a.bin", kept);
    write("live/sub/a.bin", kept);
    write("live/thrown.bin", thrownAway);
    for (const char* trash : {".Trash-1000/files", ".Trash/1000/files", "home/data/Trash/files"}) {
        write(std::string{trash} + "/a.bin", kept);
        write(std::string{trash} + "/thrown.bin", thrownAway);
    }
    write(".Trash-notes/n.bin", notes);
    write("Documents/Trash/n.bin", notes);

    const testfolders::TemporaryFolder output;
    const std::string groupsFile = (output.path() / "groups").string();
    const auto launched = platform::ChildProcess::launch(platform::LaunchRequest{
        "/proc/self/exe",
        {"--gtest_also_run_disabled_tests",
         "--gtest_filter=DuplicateFinderTrash.DISABLED_WritesTheGroupsFoundBelowItsRoot"},
        {"HOME=" + path("home"), "XDG_DATA_HOME=" + path("home/data"),
         "SORVANE_TEST_DUPLICATE_ROOT=" + path(), "SORVANE_TEST_GROUPS_FILE=" + groupsFile}});
    const int status = launched.process->wait();
    std::string childOutput;
    std::array<char, 4096> chunk{};
    for (ssize_t count = 0; (count = ::read(launched.output.get(), chunk.data(), chunk.size())) > 0;) {
        childOutput.append(chunk.data(), static_cast<std::size_t>(count));
    }
    ASSERT_EQ(status, 0) << childOutput;

    std::vector<std::vector<std::string>> groups(1);
    std::istringstream lines{readFile(groupsFile)};
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) {
            groups.emplace_back();
        } else {
            groups.back().push_back(line);
        }
    }
    groups.pop_back(); // after the last group's blank line
    EXPECT_THAT(groups, ElementsAre(ElementsAre(path("live/a.bin"), path("live/sub/a.bin")),
                                    ElementsAre(path(".Trash-notes/n.bin"), path("Documents/Trash/n.bin"))))
        << childOutput;
}

TEST_F(DuplicateFinderFiles, OnlyRegularAllocatedFilesOutsidePackagesAreCandidates) {
    const std::string copy = bytes(3000, 2);
    write("a/one.txt", copy);
    write("b/.hidden.txt", copy);
    write("Tool.app/Contents/inside.txt", copy);
    write("Photos.PhotosLibrary/inside.txt", copy);
    write("empty-1", "");
    write("empty-2", "");
    std::filesystem::create_symlink(path("a/one.txt"), path("a/link.txt"));
    std::filesystem::create_symlink(path("a"), path("folder-link"));
    ASSERT_EQ(::mkfifo(path("a/pipe").c_str(), 0600), 0);
    // Files of nothing but a hole have no allocated blocks.
    write("sparse-1", "");
    write("sparse-2", "");
    std::filesystem::resize_file(path("sparse-1"), 20'000);
    std::filesystem::resize_file(path("sparse-2"), 20'000);

    const auto result = scanWithoutProgress({path()});
    EXPECT_EQ(result.roots, std::vector{path()});
    EXPECT_THAT(groupPaths(result), ElementsAre(ElementsAre(path("a/one.txt"), path("b/.hidden.txt"))));
}

TEST_F(DuplicateFinderFiles, UnreadableFoldersAndFilesAreSkipped) {
    const std::string copy = bytes(3000, 3);
    write("a.txt", copy);
    write("b.txt", copy);
    write("locked/c.txt", copy);
    write("unreadable.txt", copy);
    std::filesystem::permissions(path("locked"), std::filesystem::perms::none);
    std::filesystem::permissions(path("unreadable.txt"), std::filesystem::perms::none);
    const bool skipped = testsupport::runUnprivileged(path(), [&] {
        return groupPaths(scanWithoutProgress({path()})) ==
               std::vector<std::vector<std::string>>{{path("a.txt"), path("b.txt")}};
    });
    EXPECT_TRUE(skipped);
}

// A folder that was never read must not read as one without duplicates.
TEST_F(DuplicateFinderFiles, AFolderThatCannotBeSearchedFailsWithWhatIsWrong) {
    write("file.txt", "x");
    write("Locked/a.txt", "y");
    std::filesystem::permissions(path("Locked"), std::filesystem::perms::none);
    const auto message = [](const std::string& root) -> std::string {
        try {
            static_cast<void>(scanWithoutProgress({root}));
        } catch (const Error& error) {
            return error.what();
        }
        return "no failure";
    };
    const bool failed = testsupport::runUnprivileged(path(), [&] {
        const std::pair<std::string, std::string> cases[] = {
            {path("Videos"), "The folder \u201C" + path("Videos") + "\u201D does not exist."},
            {path("file.txt/inner"), "The folder \u201C" + path("file.txt/inner") + "\u201D does not exist."},
            {path("file.txt"), "\u201C" + path("file.txt") + "\u201D is not a folder."},
            {path("Locked"), "The folder \u201C" + path("Locked") +
                                 "\u201D cannot be read: you do not have permission to open it."},
        };
        bool allAsExpected = true;
        for (const auto& [root, expected] : cases) {
            const std::string found = message(root);
            EXPECT_EQ(found, expected);
            allAsExpected = allAsExpected && found == expected;
        }
        // The folder around them is searched as before.
        return allAsExpected && message(path()) == "no failure";
    });
    std::filesystem::permissions(path("Locked"), std::filesystem::perms::owner_all);
    EXPECT_TRUE(failed);
}

TEST_F(DuplicateFinderFiles, HardLinksAreOneFileNotTwoCopies) {
    const std::string copy = bytes(4000, 4);
    write("a/original.bin", copy);
    ASSERT_EQ(::link(path("a/original.bin").c_str(), path("a/linked.bin").c_str()), 0);
    EXPECT_TRUE(scanWithoutProgress({path()}).groups.empty());

    write("b/copy.bin", copy);
    const auto result = scanWithoutProgress({path()});
    ASSERT_EQ(result.groups.size(), 1U);
    const std::vector<DuplicateFile>& members = result.groups[0].files;
    ASSERT_EQ(members.size(), 2U);
    // The walk's threads decide which folder comes first: find each member by its path.
    const auto copyMember = std::ranges::find(members, path("b/copy.bin"), &DuplicateFile::path);
    ASSERT_NE(copyMember, members.end());
    EXPECT_TRUE(copyMember->isOnlyName());
    // The hard-linked file is one member that carries its other name.
    const DuplicateFile& linked = copyMember == members.begin() ? members.back() : members.front();
    std::set<std::string> names{linked.path};
    names.insert(linked.otherNames.begin(), linked.otherNames.end());
    EXPECT_EQ(names, (std::set<std::string>{path("a/linked.bin"), path("a/original.bin")}));
    EXPECT_EQ(linked.linkCount, 2U);

    // Searched alone, "a" holds one file; with "b", the link's other name lies outside the folders:
    // moving the copy found under "b" would free nothing.
    const auto outside = scanWithoutProgress({path("b")});
    EXPECT_TRUE(outside.groups.empty());
    write("c/copy.bin", copy);
    ASSERT_EQ(::link(path("c/copy.bin").c_str(), path("elsewhere.bin").c_str()), 0);
    const auto partly = scanWithoutProgress({path("b"), path("c")});
    ASSERT_EQ(partly.groups.size(), 1U);
    const auto cCopy = std::ranges::find(partly.groups[0].files, path("c/copy.bin"), &DuplicateFile::path);
    ASSERT_NE(cCopy, partly.groups[0].files.end());
    EXPECT_TRUE(cCopy->otherNames.empty());
    EXPECT_FALSE(cCopy->isOnlyName());
    EXPECT_EQ(partly.groups[0].freedBytes({cCopy->path}), 0U);
}

TEST_F(DuplicateFinderFiles, FilesBelowPathsLongerThanPathMaxAreFound) {
    // Built through descriptors: the kernel refuses the whole path in one call.
    const std::string piece(200, 'd');
    UniqueFd folder{::open(path().c_str(), O_PATH | O_DIRECTORY)};
    std::string deep = path();
    while (deep.size() <= PATH_MAX + 300) {
        ASSERT_EQ(::mkdirat(folder.get(), piece.c_str(), 0755), 0);
        folder = UniqueFd{::openat(folder.get(), piece.c_str(), O_PATH | O_DIRECTORY)};
        deep += "/" + piece;
    }
    const std::string content = bytes(70'000, 21);
    {
        UniqueFd file{::openat(folder.get(), "deep.bin", O_WRONLY | O_CREAT, 0644)};
        ASSERT_EQ(::write(file.get(), content.data(), content.size()), static_cast<ssize_t>(content.size()));
    }
    write("shallow.bin", content);

    const auto result = scanWithoutProgress({path()});
    ASSERT_EQ(result.groups.size(), 1U);
    EXPECT_THAT(groupPaths(result)[0], ElementsAre(path("shallow.bin"), deep + "/deep.bin"));
    EXPECT_EQ(FileIdentity::ofRegularFile(deep + "/deep.bin"), result.groups[0].files[1].identity);

    // The temporary folder's removal works by path: take the chain down from the bottom.
    ASSERT_EQ(::unlinkat(folder.get(), "deep.bin", 0), 0);
    while (deep.size() > path().size()) {
        UniqueFd parent{::openat(folder.get(), "..", O_PATH | O_DIRECTORY)};
        ASSERT_EQ(::unlinkat(parent.get(), piece.c_str(), AT_REMOVEDIR), 0);
        folder = std::move(parent);
        deep.resize(deep.size() - piece.size() - 1);
    }
}

TEST_F(DuplicateFinderFiles, WindowEdgesAndMiddleDifferences) {
    write("exact/a", bytes(65'536, 5));
    write("exact/b", bytes(65'536, 5));
    write("overlap/a", bytes(100'000, 6));
    write("overlap/b", bytes(100'000, 6));
    // Equal heads and tails, different middles: alike to the quick hash, told apart by the full hash.
    std::string middle = bytes(300'000, 8);
    write("middle/a", middle);
    middle[150'000] = static_cast<char>(middle[150'000] ^ 1);
    write("middle/b", middle);
    // Same size, different heads: never reach the full hash.
    write("heads/a", bytes(200'000, 9));
    write("heads/b", bytes(200'000, 10));

    DuplicateFinderService finder;
    std::vector<DuplicateScanProgress> reports;
    const auto result = finder.scan(
        {path()}, [&](const DuplicateScanProgress& progress) { reports.push_back(progress); }, {});

    EXPECT_THAT(groupPaths(result), ElementsAre(ElementsAre(path("overlap/a"), path("overlap/b")),
                                                ElementsAre(path("exact/a"), path("exact/b"))));
    EXPECT_EQ(result.groups[1].id, qtHash(bytes(65'536, 5), QCryptographicHash::Sha256));
    EXPECT_EQ(result.groups[1].size, 65'536U);
    ASSERT_FALSE(reports.empty());
    const DuplicateScanProgress& last = reports.back();
    EXPECT_EQ(last.phase, DuplicateScanPhase::hashing);
    EXPECT_EQ(last.files, 8);
    EXPECT_EQ(last.toHash, 6) << "the pairs of equal windows reach the full hash";
    EXPECT_EQ(last.hashed, 6);
}

TEST_F(DuplicateFinderFiles, GroupsByWastedBytesWithKeeperFirst) {
    for (const char* name : {"a/x/10-1", "a/10-2", "a/y/10-3"}) {
        write(name, bytes(10, 11));
    }
    for (const char* name : {"a/20-1", "a/z/20-2"}) {
        write(name, bytes(20, 12));
    }
    for (const char* name :
         {"b/photo (1).jpg", "b/deeper/photo.jpg", "b/deeper/File10.jpg", "b/deeper/file2.jpg"}) {
        write(name, bytes(1000, 13));
    }
    const auto result = scanWithoutProgress({path("b"), path("a")});
    EXPECT_EQ(result.roots, (std::vector{path("b"), path("a")}));
    ASSERT_EQ(result.groups.size(), 3U);
    EXPECT_THAT(groupPaths(result)[0], ElementsAre(path("b/photo (1).jpg"), path("b/deeper/file2.jpg"),
                                                   path("b/deeper/File10.jpg"), path("b/deeper/photo.jpg")));
    EXPECT_TRUE(result.groups[0].files[0].isKeeper);
    EXPECT_EQ(result.groups[0].files[0].name(), "photo (1).jpg");
    EXPECT_EQ(result.groups[0].files[0].category, FileCategory::images);
    EXPECT_EQ(std::ranges::count_if(result.groups[0].files, &DuplicateFile::isKeeper), 1);
    // A set wastes what its copies take on disk: each small file takes one block, so two copies of
    // ten bytes waste more than one of twenty.
    std::uint64_t total = 0;
    for (const DuplicateGroup& group : result.groups) {
        std::uint64_t copies = 0;
        for (const DuplicateFile& file : group.files) {
            EXPECT_EQ(file.allocated, testsupport::bytesOnDisk(file.path)) << file.path;
            copies += file.isKeeper ? 0 : file.allocated;
        }
        EXPECT_EQ(group.wastedBytes(), copies) << group.size;
        total += copies;
    }
    EXPECT_EQ(result.groups[1].size, 10U);
    EXPECT_EQ(result.groups[2].size, 20U);
    EXPECT_EQ(result.totalWasted(), total);
    EXPECT_EQ(result.totalFiles(), 9);
}

TEST_F(DuplicateFinderFiles, HashingLeavesAccessTimesAlone) {
    const std::string content = bytes(300'000, 20);
    const std::array files{write("a", content), write("b", content)};
    const struct timespec times[2] = {{946'684'800, 0},
                                      {0, UTIME_OMIT}}; // accessed in 2000, before the write
    for (const std::string& file : files) {
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }
    EXPECT_EQ(scanWithoutProgress({path()}).groups.size(), 1U);
    for (const std::string& file : files) {
        struct stat status {};
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_atim.tv_sec, 946'684'800) << file;
    }
}

// Thousands of files: the walk keeps its candidates in chunks of a thousand or so and gives each chunk
// back while the groups are made, so copies, the runs of one folder's files broken by a subfolder, and
// the two names of a hard-linked file all lie in different chunks here.
TEST_F(DuplicateFinderFiles, SetsOfThousandsOfFilesKeepTheirPaths) {
    constexpr int contents = 700;
    std::map<std::string, std::set<std::string>> expected; // by content
    for (int copy = 0; copy < 3; ++copy) {
        for (int index = 0; index < contents; ++index) {
            // Sizes repeat, so most of a size's files differ in content.
            const std::string content =
                "content " + std::to_string(index) + std::string(static_cast<std::size_t>(index % 7), '.');
            const std::string relative = (copy == 2 && index % 2 == 0 ? "a/sub/" : "a/") +
                                         std::to_string(copy) + "-" + std::to_string(index) + ".txt";
            expected[content].insert(write(relative, content));
        }
    }
    // One file under two names: it stays one member, whose other name is found far from it in the walk.
    ASSERT_EQ(::link(path("a/0-5.txt").c_str(), path("a/sub/zz-link.txt").c_str()), 0);

    const auto result = scanWithoutProgress({path()});
    std::map<std::string, std::set<std::string>> found;
    for (const auto& group : result.groups) {
        std::set<std::string> names;
        for (const DuplicateFile& file : group.files) {
            names.insert(file.path);
            names.insert(file.otherNames.begin(), file.otherNames.end());
            EXPECT_EQ(file.size, group.size) << file.path;
        }
        found[readFile(group.files.front().path)] = names;
        EXPECT_EQ(group.files.size(), 3U) << group.files.front().path;
    }
    expected["content 5....."].insert(path("a/sub/zz-link.txt"));
    EXPECT_EQ(found, expected);
}

// The walk runs on several threads but hands back its files as one depth-first walk in listing order
// would: the order that decides which of two equally named copies comes first in a group.
TEST_F(DuplicateFinderFiles, CandidatesComeInDepthFirstListingOrder) {
    for (int top = 0; top < 6; ++top) {
        for (int sub = 0; sub < 6; ++sub) {
            const std::string folder = "t" + std::to_string(top) + "/s" + std::to_string(sub);
            for (int file = 0; file < 5; ++file) {
                write(folder + "/f" + std::to_string(file), bytes(10, 18));
            }
            makeFolder(folder + "/empty");
        }
        write("t" + std::to_string(top) + "/direct", bytes(10, 18));
    }
    std::vector<std::string> expected;
    std::vector<std::filesystem::directory_iterator> stack{std::filesystem::directory_iterator{path()}};
    while (!stack.empty()) {
        auto& iterator = stack.back();
        if (iterator == std::filesystem::directory_iterator{}) {
            stack.pop_back();
            continue;
        }
        const std::filesystem::directory_entry entry = *iterator++;
        if (entry.is_directory()) {
            stack.emplace_back(entry.path());
        } else {
            expected.push_back(entry.path().string());
        }
    }
    std::vector<std::string> walked;
    for (const Candidate& candidate : DuplicateFinderService::collectCandidates({path()}, {}, {})) {
        walked.push_back(candidate.path);
    }
    EXPECT_EQ(walked, expected);
}

TEST_F(DuplicateFinderFiles, VeryDeepTreesAreWalked) {
    std::string deep;
    for (int level = 0; level < 300; ++level) {
        deep += "d/";
    }
    write(deep + "a", bytes(50, 19));
    write("b", bytes(50, 19));
    EXPECT_EQ(scanWithoutProgress({path()}).totalFiles(), 2);
}

TEST_F(DuplicateFinderFiles, WalkProgressIsThinned) {
    for (int index = 0; index < 600; ++index) {
        write("many/" + std::to_string(index), bytes(static_cast<std::size_t>(index) + 1, 14));
    }
    DuplicateFinderService finder;
    std::vector<std::int64_t> counts;
    const auto result = finder.scan(
        {path()}, [&](const DuplicateScanProgress& progress) { counts.push_back(progress.files); }, {});
    EXPECT_TRUE(result.groups.empty());
    EXPECT_THAT(counts, ElementsAre(1, 250, 500));
}

TEST_F(DuplicateFinderFiles, HashProgressOnFirstEveryEighthAndLast) {
    for (int index = 0; index < 20; ++index) {
        write("copies/" + std::to_string(index), bytes(100, 15));
    }
    DuplicateFinderService finder;
    std::vector<std::int64_t> hashed;
    const auto result = finder.scan({path()},
                                    [&](const DuplicateScanProgress& progress) {
                                        if (progress.phase == DuplicateScanPhase::hashing) {
                                            EXPECT_EQ(progress.toHash, 20);
                                            EXPECT_EQ(progress.files, 20);
                                            hashed.push_back(progress.hashed);
                                        }
                                    },
                                    {});
    EXPECT_EQ(result.totalFiles(), 20);
    EXPECT_THAT(hashed, ElementsAre(1, 8, 16, 20));
}

// Progress is reported from the hashing threads; what the caller does there may need the process's
// descriptors (a GUI wakes its event loop through one), so those threads must still see them.
TEST_F(DuplicateFinderFiles, HashProgressCallbacksCanUseTheProgramsDescriptors) {
    for (int index = 0; index < 64; ++index) {
        write("copies/" + std::to_string(index), bytes(140'000, 3));
    }
    std::array<int, 2> pipeEnds{};
    ASSERT_EQ(::pipe2(pipeEnds.data(), O_CLOEXEC | O_NONBLOCK), 0);
    const UniqueFd readEnd{pipeEnds[0]};
    const UniqueFd writeEnd{pipeEnds[1]};
    std::atomic<int> reports{0};
    std::atomic<int> failedWrites{0};
    DuplicateFinderService finder;
    const auto result = finder.scan({path()},
                                    [&](const DuplicateScanProgress& progress) {
                                        if (progress.phase != DuplicateScanPhase::hashing) {
                                            return;
                                        }
                                        ++reports;
                                        const char wake = 1;
                                        if (::write(writeEnd.get(), &wake, 1) != 1) {
                                            ++failedWrites;
                                        }
                                    },
                                    {});
    EXPECT_EQ(result.totalFiles(), 64);
    EXPECT_GT(reports.load(), 1);
    EXPECT_EQ(failedWrites.load(), 0);
    std::array<char, 64> received{};
    EXPECT_EQ(::read(readEnd.get(), received.data(), received.size()), reports.load());
}

TEST_F(DuplicateFinderFiles, CancellationDuringTheWalkAndDuringHashing) {
    // Small copies are hashed whole in the quick stage, large ones in the full stage: both are stopped.
    for (int index = 0; index < 20; ++index) {
        write("small/" + std::to_string(index), bytes(100, 16));
        write("large/" + std::to_string(index), bytes(200'000, 17));
    }
    for (const DuplicateScanPhase phase : {DuplicateScanPhase::walking, DuplicateScanPhase::hashing}) {
        DuplicateFinderService finder;
        std::stop_source stop;
        std::int64_t lastWalked = 0;
        std::int64_t lastHashed = 0;
        EXPECT_THROW(static_cast<void>(finder.scan(
                         {path()},
                         [&](const DuplicateScanProgress& progress) {
                             (progress.phase == DuplicateScanPhase::walking ? lastWalked : lastHashed) =
                                 progress.phase == DuplicateScanPhase::walking ? progress.files
                                                                               : progress.hashed;
                             if (progress.phase == phase) {
                                 stop.request_stop();
                             }
                         },
                         stop.get_token())),
                     CancellationError)
            << rawValue(phase);
        // The walk stops at its next entry; hashes already under way may still finish, no new one starts.
        if (phase == DuplicateScanPhase::walking) {
            EXPECT_EQ(lastWalked, 1);
            EXPECT_EQ(lastHashed, 0);
        } else {
            EXPECT_LT(lastHashed, 40);
        }
    }
}

} // namespace
} // namespace sorvane
