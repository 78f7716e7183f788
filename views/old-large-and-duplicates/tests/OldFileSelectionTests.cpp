#include <sorvane/views/old-large-and-duplicates/OldFileSelection.h>

#include <sorvane/core/Paths.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {
namespace {

using namespace std::chrono_literals;

constexpr std::uint64_t dayMs = 86'400'000;
// A whole second, so that cutoffs computed from it are whole milliseconds.
const Date now = dateFromMilliseconds(1'766'350'000'000);
const std::uint64_t nowMs = millisecondsSince1970(now);
// The user's own home folder, as the user database gives it: the folder `scanOf` scans unless told.
constexpr std::string_view home = "/Users/user";

FileEntry file(const std::string& path, std::uint64_t size = 1, std::uint64_t mtimeMs = nowMs - 400 * dayMs) {
    FileEntry entry;
    entry.name = std::string{paths::lastComponent(path)};
    entry.path = path;
    entry.size = size;
    entry.allocated = size;
    entry.mtimeMs = mtimeMs;
    return entry;
}

std::optional<ScanResult> scanOf(std::vector<FileEntry> files, std::string targetPath = "/Users/user") {
    ScanResult result;
    result.targetPath = std::move(targetPath);
    result.largestFiles = std::move(files);
    return result;
}

std::vector<std::string> pathsOf(const OldFileList& files) {
    std::vector<std::string> out;
    for (const FileEntry& entry : files) {
        out.push_back(entry.path);
    }
    return out;
}

TEST(OldFiles, WithoutAResultThereIsNothing) {
    const std::optional<ScanResult> none;
    EXPECT_TRUE(OldFileSelection::files(none, 180, now).empty());
    EXPECT_TRUE(OldFileSelection::groups(none, 180, OldFileGrouping::byProject, now, home).empty());
}

TEST(OldFiles, TheCutoffIsTheAgeBeforeNow) {
    struct Case {
        const char* what;
        std::uint64_t mtimeMs;
        int age;
        bool old;
    };
    const Case cases[] = {
        {"modified exactly at the cutoff", nowMs - 180 * dayMs, 180, true},
        {"a millisecond after the cutoff", nowMs - 180 * dayMs + 1, 180, false},
        {"long ago", 1, 180, true},
        {"no recorded time", 0, 180, false},
        {"no recorded time, whatever the age", 0, 0, false},
        {"at this very moment, with age 0", nowMs, 0, true},
        {"in the future, with age 0", nowMs + 1, 0, false},
        {"in the future, with a negative age that puts the cutoff ahead", nowMs + dayMs, -2, false},
        {"just before now, with a negative age", nowMs - 1, -2, true},
        {"a year and a day ago, at age 365", nowMs - 366 * dayMs, 365, true},
        {"far in the future", UINT64_MAX, 90, false},
    };
    for (const Case& c : cases) {
        const auto scan = scanOf({file("/Users/user/a", 1, c.mtimeMs)});
        const auto old = OldFileSelection::files(scan, c.age, now);
        EXPECT_EQ(old.size(), c.old ? 1U : 0U) << c.what;
    }
}

TEST(OldFiles, TheCutoffKeepsFractionsOfAMillisecond) {
    const Date later = now + 500us;
    const auto result = scanOf(
        {file("/Users/user/a", 2, nowMs - 90 * dayMs), file("/Users/user/b", 1, nowMs - 90 * dayMs + 1)});
    EXPECT_EQ(pathsOf(OldFileSelection::files(result, 90, later)), std::vector<std::string>{"/Users/user/a"});
}

TEST(OldFiles, ALongerAgeOnlyRemovesFiles) {
    const auto result = scanOf({file("/Users/user/100", 1, nowMs - 100 * dayMs),
                                file("/Users/user/200", 1, nowMs - 200 * dayMs),
                                file("/Users/user/400", 1, nowMs - 400 * dayMs)});
    EXPECT_EQ(pathsOf(OldFileSelection::files(result, 90, now)),
              (std::vector<std::string>{"/Users/user/100", "/Users/user/200", "/Users/user/400"}));
    EXPECT_EQ(pathsOf(OldFileSelection::files(result, 180, now)),
              (std::vector<std::string>{"/Users/user/200", "/Users/user/400"}));
    EXPECT_EQ(pathsOf(OldFileSelection::files(result, 365, now)),
              std::vector<std::string>{"/Users/user/400"});
}

TEST(OldFiles, LargerFirstAndEqualSizesInTheScansOrder) {
    const auto result =
        scanOf({file("/Users/user/p/b", 5), file("/Users/user/p/new", 9, nowMs), file("/Users/user/p/a", 5),
                file("/Users/user/p/big", 7), file("/Users/user/p/c", 5)});
    const std::vector<std::string> expected{"/Users/user/p/big", "/Users/user/p/b", "/Users/user/p/a",
                                            "/Users/user/p/c"};
    EXPECT_EQ(pathsOf(OldFileSelection::files(result, 180, now)), expected);
    const auto groups = OldFileSelection::groups(result, 180, OldFileGrouping::byProject, now, home);
    ASSERT_EQ(groups.size(), 1U);
    EXPECT_EQ(pathsOf(groups[0].files), expected);
}

TEST(OldFiles, SizesOrderAcrossEveryByteOfTheirValue) {
    // Sizes that differ only in their lowest, a middle or their highest byte, and equal sizes apart.
    const std::uint64_t sizes[] = {
        256, 0,          UINT64_MAX,         1ULL << 56, 255,           (1ULL << 40) + 1,
        256, 1ULL << 40, (1ULL << 56) + 255, 1,          UINT64_MAX - 1};
    std::vector<FileEntry> entries;
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        entries.push_back(file("/Users/user/p/" + std::to_string(i), sizes[i]));
    }
    const auto result = scanOf(std::move(entries));
    const std::vector<std::string> expected{"2", "10", "8", "3", "5", "7", "0", "6", "4", "9", "1"};
    std::vector<std::string> names;
    for (const FileEntry& entry : OldFileSelection::files(result, 180, now)) {
        names.push_back(entry.name);
    }
    EXPECT_EQ(names, expected);
}

TEST(OldFileGroups, GroupsOrderByTotalThenPath) {
    const auto result =
        scanOf({file("/Users/user/B/x", 3), file("/Users/user/A/x", 4), file("/Users/user/Big/x", 5),
                file("/Users/user/Big/y", 4), file("/Users/user/A/y", 2), file("/Users/user/B/y", 3)});
    const auto groups = OldFileSelection::groups(result, 180, OldFileGrouping::byProject, now, home);
    std::vector<std::string> keys;
    for (const OldFileGroup& group : groups) {
        keys.push_back(group.path);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"/Users/user/Big", "/Users/user/A", "/Users/user/B"}));
    EXPECT_EQ(pathsOf(groups[1].files), (std::vector<std::string>{"/Users/user/A/x", "/Users/user/A/y"}));
    EXPECT_EQ(groups[1].id(), "/Users/user/A");
}

TEST(OldFileGroups, ByFileEveryFileIsAGroupAndApplicationsStayKept) {
    const auto result =
        scanOf({file("/Applications/Tool.app/Contents/data.bin", 3), file("/Users/user/Projects/a/x.mov", 2),
                file("/Users/user/.var/app/org.gimp.GIMP/cache/y", 1)});
    const auto groups = OldFileSelection::groups(result, 180, OldFileGrouping::byFile, now, home);
    const std::vector<OldFileGroup> expected{
        {"/Applications/Tool.app/Contents/data.bin", "data.bin", {result->largestFiles[0]}, true},
        {"/Users/user/Projects/a/x.mov", "x.mov", {result->largestFiles[1]}, false},
        {"/Users/user/.var/app/org.gimp.GIMP/cache/y", "y", {result->largestFiles[2]}, true},
    };
    EXPECT_EQ(groups, expected);
}

TEST(OldFileGroups, GroupsOrderAndMergeTheSameWayInBothGroupings) {
    struct Case {
        const char* what;
        OldFileGrouping grouping;
        std::vector<FileEntry> files;
        std::vector<std::string> keys;
        std::vector<std::vector<std::uint64_t>> sizes; // of each group's files
    };
    const Case cases[] = {
        {"by file, equal sizes by path",
         OldFileGrouping::byFile,
         {file("/Users/user/P/c", 3), file("/Users/user/P/a", 3), file("/Users/user/P/b", 5),
          file("/Users/user/P/d", 1)},
         {"/Users/user/P/b", "/Users/user/P/a", "/Users/user/P/c", "/Users/user/P/d"},
         {{5}, {3}, {3}, {1}}},
        {"by file, a path listed twice is one group",
         OldFileGrouping::byFile,
         {file("/Users/user/P/a", 2), file("/Users/user/P/b", 5), file("/Users/user/P/a", 4)},
         {"/Users/user/P/a", "/Users/user/P/b"},
         {{4, 2}, {5}}},
        {"by project, the same files",
         OldFileGrouping::byProject,
         {file("/Users/user/P/a", 2), file("/Users/user/P/b", 5), file("/Users/user/P/a", 4)},
         {"/Users/user/P"},
         {{5, 4, 2}}},
        {"totals that saturate still come first",
         OldFileGrouping::byProject,
         {file("/Users/user/A/x", 7), file("/Users/user/B/x", UINT64_MAX), file("/Users/user/B/y", 2)},
         {"/Users/user/B", "/Users/user/A"},
         {{UINT64_MAX, 2}, {7}}},
    };
    for (const Case& c : cases) {
        const auto result = scanOf(c.files);
        std::vector<std::string> keys;
        std::vector<std::vector<std::uint64_t>> sizes;
        for (const OldFileGroup& group : OldFileSelection::groups(result, 180, c.grouping, now, home)) {
            keys.push_back(group.path);
            sizes.emplace_back();
            for (const FileEntry& entry : group.files) {
                sizes.back().push_back(entry.size);
            }
        }
        EXPECT_EQ(keys, c.keys) << c.what;
        EXPECT_EQ(sizes, c.sizes) << c.what;
    }
}

TEST(OldFileGroups, ManyGroupsEachGatherAllTheirFiles) {
    // Enough groups that finding a file's group cannot rely on the first few keys seen.
    constexpr std::uint64_t folders = 300;
    std::vector<FileEntry> entries;
    for (int round = 0; round < 2; ++round) {
        for (std::uint64_t i = 0; i < folders; ++i) {
            entries.push_back(file("/Users/user/P" + std::to_string(i) + "/f" + std::to_string(round),
                                   (i + 1) * 10 + static_cast<std::uint64_t>(round)));
        }
    }
    const auto result = scanOf(std::move(entries));
    const auto groups = OldFileSelection::groups(result, 180, OldFileGrouping::byProject, now, home);
    ASSERT_EQ(groups.size(), folders);
    for (std::uint64_t rank = 0; rank < folders; ++rank) {
        const std::uint64_t i = folders - 1 - rank; // larger folders first
        const OldFileGroup& group = groups[rank];
        EXPECT_EQ(group.path, "/Users/user/P" + std::to_string(i));
        EXPECT_EQ(pathsOf(group.files), (std::vector<std::string>{group.path + "/f1", group.path + "/f0"}));
    }
}

TEST(OldFileGroups, ByFileTheKeepTestLooksAtEveryNameOfThePath) {
    struct Case {
        const char* path;
        bool keep;
    };
    const Case cases[] = {
        {"/Users/user/Projects/my.v2.app/data.bin", true},     // a later dot in the same name
        {"/Users/user/a.b/Tool.app/x", true},                  // a dotted name before the bundle
        {"/Users/user/Projects/report.app", true},             // the file's own name
        {"/Users/user/Projects/report.APP", false},            // case-sensitive
        {"/Users/user/Projects/report.apps/x", false},         // not the end of a name
        {"/Users/user/Projects/old.app//x", true},             // a doubled "/"
        {"/Users/user/Pictures/Trip.photoslibrary.zip", true}, // anywhere in a name
        {"/Users/user/x.lrdata.old/y", true},
        {"/Users/user/Catalog-v2.lrcat-journal", true},
        {"/home/user/Downloads/tool.AppImage.part", false}, // AppImage only at the end of a name
        {"/home/user/Downloads/tool.AppImage/x", true},
        {"/home/user/Pictures/old-digikam4.db", false}, // digiKam databases by whole name
        {"/home/user/Pictures/2019/digikam4.db", true},
        {"/home/user/snap/firefox/common/x", true}, // a kept place below the scanned folder
        {"/home/user/Projects/snap/firefox/x", false},
        {"/home/user/.var/app/org.gimp.GIMP/x", true},
        {"/home/user/.local/share/flatpak/repo/x", true},
        {"/home/user/.steam/steam/x", true},
        {"/var/lib/flatpak/app/org.gimp.GIMP/x", true}, // system places, whatever was scanned
        {"/opt/google/chrome/chrome", true},
        {"/home/user/opt/google/x", false},
        {"/home/user/plain/path/without/dots", false},
    };
    for (const Case& c : cases) {
        const auto scan = scanOf({file(c.path)}, "/home/user");
        const auto groups = OldFileSelection::groups(scan, 180, OldFileGrouping::byFile, now, home);
        ASSERT_EQ(groups.size(), 1U) << c.path;
        EXPECT_EQ(groups[0].keep, c.keep) << c.path;
    }
}

TEST(OldFileGroups, HomePlacesAreKeptWhereverTheScanStarts) {
    struct Case {
        std::string_view home;
        std::string_view root;
        std::string_view path;
        std::string_view key; // grouping by project
        bool keep;            // either grouping
    };
    const Case cases[] = {
        // The user's own home folder below /home, scanned from itself, from above and from inside.
        {"/home/ana", "/home/ana", "/home/ana/.local/share/Steam/steamapps/common/Game/x",
         "/home/ana/.local/share/Steam", true},
        {"/home/ana", "/home", "/home/ana/.local/share/Steam/steamapps/common/Game/x",
         "/home/ana/.local/share/Steam", true},
        {"/home/ana", "/", "/home/ana/.local/share/Steam/steamapps/common/Game/x",
         "/home/ana/.local/share/Steam", true},
        {"/home/ana", "/home/ana/.local/share", "/home/ana/.local/share/Steam/steamapps/x",
         "/home/ana/.local/share/Steam", true},
        {"/home/ana", "/home/ana/.local/share/Steam/steamapps", "/home/ana/.local/share/Steam/steamapps/x",
         "/home/ana/.local/share/Steam", true},
        {"/home/ana", "/home", "/home/ana/.steam/debian-installation/x", "/home/ana/.steam", true},
        {"/home/ana", "/home", "/home/ana/.local/share/flatpak/repo/objects/x",
         "/home/ana/.local/share/flatpak", true},
        {"/home/ana", "/", "/home/ana/.var/app/org.gimp.GIMP/cache/x", "/home/ana/.var/app/org.gimp.GIMP",
         true},
        {"/home/ana", "/home", "/home/ana/snap/firefox/common/x", "/home/ana/snap/firefox", true},
        {"/home/ana", "/", "/home/ana/.local/share/containers/storage/overlay/x",
         "/home/ana/.local/share/containers", true},
        {"/home/ana", "/home", "/home/ana/.cache/darktable/mipmaps-1/x", "/home/ana/.cache/darktable", true},
        // Other users' homes seen in a scan of /home or "/".
        {"/home/ana", "/home", "/home/bob/.local/share/docker/overlay2/x", "/home/bob/.local/share/docker",
         true},
        {"/home/ana", "/", "/home/bob/snap/spotify/x", "/home/bob/snap/spotify", true},
        {"/home/ana", "/home", "/home/.steam/x", "/home/.steam", false}, // /home itself is no home
        // A home folder outside /home, scanned from a folder above it; there only the own home counts.
        {"/srv/users/ana", "/srv", "/srv/users/ana/.local/share/Steam/x", "/srv/users/ana/.local/share/Steam",
         true},
        {"/srv/users/ana", "/", "/srv/users/ana/.var/app/org.gimp.GIMP/x",
         "/srv/users/ana/.var/app/org.gimp.GIMP", true},
        {"/srv/users/ana", "/srv", "/srv/users/bob/.steam/x", "/srv/users", false},
        {"/srv/users/ana", "/srv", "/srv/users/ana2/.steam/x", "/srv/users", false},
        // Look-alike names, and such names below a folder that is no home, are the user's call.
        {"/home/ana", "/home/ana", "/home/ana/Documents/Steam notes/plan.txt", "/home/ana/Documents", false},
        {"/home/ana", "/home", "/home/ana/Documents/Steam notes/plan.txt", "/home/ana", false},
        {"/home/ana", "/home/ana/Documents", "/home/ana/Documents/Steam notes/plan.txt",
         "/home/ana/Documents/Steam notes", false},
        {"/home/ana", "/home/ana", "/home/ana/.local/share/Steam notes/x",
         "/home/ana/.local/share/Steam notes", false},
        {"/home/ana", "/home/ana/Documents", "/home/ana/Documents/.local/share/Steam/x",
         "/home/ana/Documents/.local/share/Steam", false},
        {"/home/ana", "/home/ana/Projects/tool", "/home/ana/Projects/tool/snap/local/x",
         "/home/ana/Projects/tool/snap", false},
        {"/home/ana", "/mnt/backup", "/mnt/backup/ana/.local/share/Steam/x", "/mnt/backup/ana", false},
        // A home folder of "/" is no home: not every folder holding such names is one.
        {"/", "/", "/.local/share/Steam/x", "/.local/share/Steam", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "home " << c.home << ", scan of " << c.root << ", " << c.path);
        const auto scan = scanOf({file(std::string{c.path})}, std::string{c.root});
        const auto byProject = OldFileSelection::groups(scan, 180, OldFileGrouping::byProject, now, c.home);
        ASSERT_EQ(byProject.size(), 1U);
        EXPECT_EQ(byProject[0].path, c.key);
        EXPECT_EQ(byProject[0].keep, c.keep);
        const auto byFile = OldFileSelection::groups(scan, 180, OldFileGrouping::byFile, now, c.home);
        ASSERT_EQ(byFile.size(), 1U);
        EXPECT_EQ(byFile[0].keep, c.keep);
    }
}

struct KeyCase {
    std::string path;
    std::string key;
    std::string title;
    bool keep;
    std::string root = "/Users/user";
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.path;
}

// One old file per case, grouped by application or project.
class GroupKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(GroupKeys, Match) {
    const KeyCase& c = GetParam();
    const auto scan = scanOf({file(c.path)}, c.root);
    const auto groups = OldFileSelection::groups(scan, 180, OldFileGrouping::byProject, now, home);
    ASSERT_EQ(groups.size(), 1U) << c.path;
    EXPECT_EQ(groups[0].path, c.key) << c.path;
    EXPECT_EQ(groups[0].title, c.title) << c.path;
    EXPECT_EQ(groups[0].keep, c.keep) << c.path;
}

INSTANTIATE_TEST_SUITE_P(
    OldFileGroups, GroupKeys,
    testing::Values(
        // The reference examples, with the home folder /Users/user as the scanned folder.
        KeyCase{"/Applications/Tool.app/Contents/Resources/data.bin", "/Applications/Tool.app", "Tool.app",
                true},
        KeyCase{"/Users/user/Pictures/Photos Library.photoslibrary/resources/A/1.heic",
                "/Users/user/Pictures/Photos Library.photoslibrary", "Photos Library.photoslibrary", true},
        KeyCase{"/Users/user/Pictures/Catalog.lrcat", "/Users/user/Pictures/Catalog.lrcat", "Catalog.lrcat",
                true},
        KeyCase{"/Users/user/Library/Containers/com.example.editor/Data/big.db",
                "/Users/user/Library/Containers/com.example.editor", "com.example.editor", false},
        KeyCase{"/Users/user/Library/Caches/big.bin", "/Users/user/Library/Caches/big.bin", "big.bin", false},
        KeyCase{"/Users/user/Library/big.bin", "/Users/user/Library", "Library", false},
        KeyCase{"/Users/user/Projects/site/node_modules/x/y.js", "/Users/user/Projects", "Projects", false},
        KeyCase{"/Users/user/movie.mov", "/Users/user", "user", false},
        KeyCase{"/Users/username/old.zip", "/Users/username", "username", false},
        // Bundles: the outermost wins, only the exact suffix counts, any folder so named is one.
        KeyCase{"/Applications/Suite.app/Contents/Library/LoginItems/Agent.app/Contents/MacOS/agent",
                "/Applications/Suite.app", "Suite.app", true},
        KeyCase{"/Users/user/Apps/Tool.APP/Contents/x", "/Users/user/Apps", "Apps", false},
        KeyCase{"/Applications/Tool.APP/Contents/x", "/Applications/Tool.APP/Contents", "Contents", false},
        KeyCase{"/Users/user/Library/Containers/com.example.app/Data/x",
                "/Users/user/Library/Containers/com.example.app", "com.example.app", true},
        KeyCase{"/Users/user/Pictures/Lib.lrdata/previews/x", "/Users/user/Pictures/Lib.lrdata", "Lib.lrdata",
                true},
        KeyCase{"/Users/user/Catalog.lrcat backup/x.jpg", "/Users/user/Catalog.lrcat backup",
                "Catalog.lrcat backup", true},
        KeyCase{"//Applications//Tool.app//x", "/Applications/Tool.app", "Tool.app", true},
        // The root rule: only the first piece below the root is tested; doubled "/" are no pieces.
        KeyCase{"/Users/user/Projects/app/Library/Caches/x", "/Users/user/Projects", "Projects", false},
        KeyCase{"/Users/user/Library/Caches", "/Users/user/Library", "Library", false},
        KeyCase{"/Users/user//Projects///site/x", "/Users/user/Projects", "Projects", false},
        KeyCase{"/Users/user//movie.mov", "/Users/user", "user", false},
        KeyCase{"/Users/User/Projects/x", "/Users/User/Projects", "Projects", false},
        // The parent-folder rule outside the root.
        KeyCase{"/Volumes/Disk/a.mov", "/Volumes/Disk", "Disk", false}, KeyCase{"/swapfile", "/", "/", false},
        // Linux: applications' own folders group as one and are kept (Flatpak, Snap, AppImage).
        KeyCase{"/home/user/.var/app/org.gimp.GIMP/cache/x", "/home/user/.var/app/org.gimp.GIMP",
                "org.gimp.GIMP", true, "/home/user"},
        KeyCase{"/home/user/.var/other/x", "/home/user/.var", ".var", false, "/home/user"},
        KeyCase{"/home/user/snap/firefox/common/.cache/x", "/home/user/snap/firefox", "firefox", true,
                "/home/user"},
        KeyCase{"/home/user/Projects/snap/firefox/x", "/home/user/Projects", "Projects", false, "/home/user"},
        KeyCase{"/home/user/Applications/Krita-5.2.AppImage", "/home/user/Applications/Krita-5.2.AppImage",
                "Krita-5.2.AppImage", true, "/home/user"},
        KeyCase{"/opt/tools/tool.appimage", "/opt/tools/tool.appimage", "tool.appimage", true, "/home/user"},
        // Linux: stores of applications and images group as one and are kept (Flatpak installations,
        // Steam libraries, container storage), in the home folder and at the system's fixed places.
        KeyCase{"/home/user/.local/share/Steam/steamapps/common/Game/x", "/home/user/.local/share/Steam",
                "Steam", true, "/home/user"},
        KeyCase{"/home/user/.steam/debian-installation/steamapps/x", "/home/user/.steam", ".steam", true,
                "/home/user"},
        KeyCase{"/home/user/.local/share/flatpak/repo/objects/ab/x", "/home/user/.local/share/flatpak",
                "flatpak", true, "/home/user"},
        KeyCase{"/home/user/.local/share/containers/storage/overlay/x", "/home/user/.local/share/containers",
                "containers", true, "/home/user"},
        KeyCase{"/home/user/.local/share/docker/overlay2/x", "/home/user/.local/share/docker", "docker", true,
                "/home/user"},
        KeyCase{"/var/lib/flatpak/runtime/org.gnome.Platform/x", "/var/lib/flatpak", "flatpak", true,
                "/home/user"},
        KeyCase{"/opt/google/chrome/chrome", "/opt/google", "google", true, "/home/user"},
        KeyCase{"/opt/google/chrome/chrome", "/opt/google", "google", true, "/"},
        KeyCase{"/opt/google/chrome/chrome", "/opt/google", "google", true, "/opt"},
        KeyCase{"/home/user/opt/google/x", "/home/user/opt", "opt", false, "/home/user"},
        KeyCase{"/srv/var/lib/flatpak/x", "/srv/var/lib/flatpak", "flatpak", false, "/home/user"},
        KeyCase{"/home/user/Games/.steam/x", "/home/user/Games", "Games", false, "/home/user"},
        // Linux: the user's library folders group by the first name below them, like Library.
        KeyCase{"/home/user/.local/share/Trash/files/x", "/home/user/.local/share/Trash", "Trash", false,
                "/home/user"},
        KeyCase{"/home/user/.local/share/big.bin", "/home/user/.local/share/big.bin", "big.bin", false,
                "/home/user"},
        KeyCase{"/home/user/.local/big.bin", "/home/user/.local", ".local", false, "/home/user"},
        KeyCase{"/home/user/.local/state/wireplumber/x", "/home/user/.local/state/wireplumber", "wireplumber",
                false, "/home/user"},
        KeyCase{"/home/user/.config/Code/User/x", "/home/user/.config/Code", "Code", false, "/home/user"},
        KeyCase{"/home/user/.cache/mozilla/firefox/x", "/home/user/.cache/mozilla", "mozilla", false,
                "/home/user"},
        KeyCase{"/home/user/.Config/x/y", "/home/user/.Config", ".Config", false, "/home/user"},
        KeyCase{"/home/user/Projects/.config/x/y", "/home/user/Projects", "Projects", false, "/home/user"},
        // Linux: photo managers' libraries are kept (Shotwell, darktable, digiKam).
        KeyCase{"/home/user/.local/share/shotwell/data/photo.db", "/home/user/.local/share/shotwell",
                "shotwell", true, "/home/user"},
        KeyCase{"/home/user/.cache/shotwell/thumbs/x", "/home/user/.cache/shotwell", "shotwell", true,
                "/home/user"},
        KeyCase{"/home/user/.config/darktable/library.db", "/home/user/.config/darktable", "darktable", true,
                "/home/user"},
        KeyCase{"/home/user/.cache/darktable/mipmaps-1/x", "/home/user/.cache/darktable", "darktable", true,
                "/home/user"},
        KeyCase{"/home/user/Pictures/digikam4.db", "/home/user/Pictures/digikam4.db", "digikam4.db", true,
                "/home/user"},
        KeyCase{"/home/user/Pictures/2019/thumbnails-digikam.db",
                "/home/user/Pictures/2019/thumbnails-digikam.db", "thumbnails-digikam.db", true,
                "/home/user"},
        // Names that are not UTF-8, escaped by the scan as \xHH or raw: plain text to these rules.
        KeyCase{R"(/home/user/caf\xE9/x.mov)", R"(/home/user/caf\xE9)", R"(caf\xE9)", false, "/home/user"},
        KeyCase{R"(/home/user/.var/app/org.\xFF/x)", R"(/home/user/.var/app/org.\xFF)", R"(org.\xFF)", true,
                "/home/user"},
        KeyCase{"/home/user/\xFF\xFE/a", "/home/user/\xFF\xFE", "\xFF\xFE", false, "/home/user"},
        KeyCase{"/media/user/Disk/\xC3.app/x", "/media/user/Disk/\xC3.app", "\xC3.app", true, "/home/user"}));

} // namespace
} // namespace sorvane
