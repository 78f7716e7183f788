/*
 * Checks how AnalyzerItem::items turns a list of file entries and a total into the sorted items of
 * the Analyzer. One table passes the exact sum of its files as the total, so that keys, titles and
 * kinds can be read without a remainder; a second table sets the total by hand to test capping,
 * the remainder and the order. Both reduce the result through described() to Expected values,
 * which compare and print easily. The detail text and the untouched file entries are left out of
 * that reduction and have plain tests of their own.
 */
#include <sorvane/views/analyzer/AnalyzerItem.h>

#include <sorvane/core/Paths.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace sorvane {
namespace {

using Kind = AnalyzerItem::Kind;

// The largest value a size or a total can hold, used to push sums past 64 bits.
constexpr std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max();

// The name is derived from the path, so the two cannot disagree in a case. Allocated equals size
// here; a test that needs them to differ changes the entry afterwards.
FileEntry file(const std::string& path, std::uint64_t size) {
    FileEntry entry;
    entry.name = std::string{paths::lastComponent(path)};
    entry.path = path;
    entry.size = size;
    entry.allocated = size;
    return entry;
}

// What a test states of an item; the detail follows the key and is checked on its own below.
struct Expected {
    // Either a fixed word shared by a whole group, such as "docker", or the full path of a file
    // that stands alone.
    std::string id;
    std::string title;
    Kind kind;
    std::uint64_t size;
    // Paths in the order the item must hold them. Vectors compare element by element, so a wrong
    // order fails just like a missing file.
    std::vector<std::string> files;

    // Compares all five fields, so adding a field to the struct brings it into every check without
    // further work.
    friend bool operator==(const Expected&, const Expected&) = default;
    // GoogleTest finds this operator by the argument's type and uses it to print both sides of a
    // failed comparison. The kind appears as its number, in the order of the enum's values.
    friend std::ostream& operator<<(std::ostream& out, const Expected& e) {
        out << "{" << e.id << ", \"" << e.title << "\", kind " << static_cast<int>(e.kind) << ", " << e.size
            << ", [";
        for (const auto& path : e.files) {
            out << path << " ";
        }
        return out << "]}";
    }
};

// Keeps the order of the items and of the files inside each one, so comparing two results also
// tests the sorting. The detail and all file fields except the path are dropped.
std::vector<Expected> described(const std::vector<AnalyzerItem>& items) {
    std::vector<Expected> out;
    for (const AnalyzerItem& item : items) {
        std::vector<std::string> files;
        for (const FileEntry& entry : item.files) {
            files.push_back(entry.path);
        }
        out.push_back({item.id, item.title, item.kind, item.size, files});
    }
    return out;
}

// The typed zero matters: accumulate takes its running type from the start value, and a plain 0
// would squeeze every step into an int. Nothing saturates here, so the sizes in the grouping cases
// must stay small.
std::uint64_t sumOfSizes(const std::vector<FileEntry>& files) {
    return std::accumulate(files.begin(), files.end(), std::uint64_t{0},
                           [](std::uint64_t sum, const FileEntry& entry) { return sum + entry.size; });
}

struct GroupingCase {
    // A sentence that states the rule under test; it is also what a failure prints.
    const char* what;
    std::vector<FileEntry> files;
    std::vector<Expected> expected;
};

// GoogleTest calls this overload to show the parameter, so a failure names the rule instead of
// dumping the whole struct.
void PrintTo(const GroupingCase& c, std::ostream* out) {
    *out << c.what;
}

// Each case passes the sum of its files as the total, so there is no remainder and no capping.
class GroupKeysTitlesAndKinds : public testing::TestWithParam<GroupingCase> {};

TEST_P(GroupKeysTitlesAndKinds, Match) {
    const GroupingCase& c = GetParam();
    EXPECT_EQ(described(AnalyzerItem::items(c.files, sumOfSizes(c.files))), c.expected) << c.what;
}

// Holds both things the simulator cases depend on: the CoreSimulator folder that makes UC_SIRI_
// files one group, and a capitalised Developer folder that gives them the developer kind. The
// closing slash lets a case append a bare file name.
const std::string simulator = "/Users/u/Library/Developer/CoreSimulator/Volumes/iOS/Assets/";

// Many cases pair a match with a near miss, so loosening a rule breaks one half and tightening it
// breaks the other. Items, and files within a group, are expected largest first: docker files of 5
// and 7 bytes give one item of 12 that lists the 7-byte file first. Title and kind are decided
// separately: "/Users/u/Cursor/b.PACK" misses the snapshot title, yet is still developer data. For
// models the text before "-Instruct" may be empty, and then the title is " model" with its leading
// space.
INSTANTIATE_TEST_SUITE_P(
    AnalyzerItemGrouping, GroupKeysTitlesAndKinds,
    testing::Values(
        GroupingCase{"an ordinary file is an item of its own, keyed by its path",
                     {file("/Users/u/Movies/big.mov", 9)},
                     {{"/Users/u/Movies/big.mov", "big.mov", Kind::file, 9, {"/Users/u/Movies/big.mov"}}}},
        GroupingCase{
            "docker.raw in any letter case is one group, spelled Docker.raw, largest first",
            {file("/Users/u/a/docker.raw", 5), file("/Users/u/b/Docker.RAW", 7)},
            {{"docker", "Docker.raw", Kind::docker, 12, {"/Users/u/b/Docker.RAW", "/Users/u/a/docker.raw"}}}},
        GroupingCase{"the name is lower-cased by full Unicode rules (KELVIN SIGN becomes k)",
                     {file("/home/u/.docker/desktop/vms/0/data/DOC\u212AER.RAW", 4)},
                     {{"docker",
                       "Docker.raw",
                       Kind::docker,
                       4,
                       {"/home/u/.docker/desktop/vms/0/data/DOC\u212AER.RAW"}}}},
        GroupingCase{"a name that only contains docker.raw is not the Docker disk",
                     {file("/x/docker.raw.bak", 4)},
                     {{"/x/docker.raw.bak", "docker.raw.bak", Kind::file, 4, {"/x/docker.raw.bak"}}}},
        GroupingCase{"the Docker rule comes before the Android rules",
                     {file("/home/u/.android/docker.raw", 4)},
                     {{"docker", "Docker.raw", Kind::docker, 4, {"/home/u/.android/docker.raw"}}}},
        GroupingCase{"~/.android and Library/Android/sdk are one Android group",
                     {file("/Users/u/.android/avd/Pixel.avd/userdata.img", 6),
                      file("/Users/u/Library/Android/sdk/system-images/android-34/system.img", 8)},
                     {{"android",
                       "Android emulator",
                       Kind::android,
                       14,
                       {"/Users/u/Library/Android/sdk/system-images/android-34/system.img",
                        "/Users/u/.android/avd/Pixel.avd/userdata.img"}}}},
        GroupingCase{"the Android folders match in any letter case",
                     {file("/home/u/.ANDROID/cache.bin", 3), file("/home/u/Android/Sdk/emulator/qemu", 2)},
                     {{"android",
                       "Android emulator",
                       Kind::android,
                       5,
                       {"/home/u/.ANDROID/cache.bin", "/home/u/Android/Sdk/emulator/qemu"}}}},
        GroupingCase{
            "Android folders must be whole path components",
            {file("/home/u/my.android/a.img", 3), file("/home/u/Android/sdk2/b.img", 2)},
            {{"/home/u/my.android/a.img", "a.img", Kind::file, 3, {"/home/u/my.android/a.img"}},
             {"/home/u/Android/sdk2/b.img", "b.img", Kind::file, 2, {"/home/u/Android/sdk2/b.img"}}}},
        GroupingCase{"UC_SIRI_ files under CoreSimulator are one group of developer data",
                     {file(simulator + "UC_SIRI_a.zip", 3), file(simulator + "UC_SIRI_b.zip", 4)},
                     {{"simulator-assets",
                       "Simulator Siri assets",
                       Kind::developer,
                       7,
                       {simulator + "UC_SIRI_b.zip", simulator + "UC_SIRI_a.zip"}}}},
        GroupingCase{"the UC_SIRI_ prefix is case-sensitive",
                     {file(simulator + "uc_siri_a.zip", 3)},
                     {{simulator + "uc_siri_a.zip",
                       "uc_siri_a.zip",
                       Kind::developer,
                       3,
                       {simulator + "uc_siri_a.zip"}}}},
        GroupingCase{"a simulator group outside a Developer folder spelled so is a plain file kind",
                     {file("/Users/u/Library/developer/coresimulator/UC_SIRI_a.zip", 3)},
                     {{"simulator-assets",
                       "Simulator Siri assets",
                       Kind::file,
                       3,
                       {"/Users/u/Library/developer/coresimulator/UC_SIRI_a.zip"}}}},
        GroupingCase{"UC_SIRI_ outside CoreSimulator is an item of its own",
                     {file("/Users/u/Downloads/UC_SIRI_a.zip", 3)},
                     {{"/Users/u/Downloads/UC_SIRI_a.zip",
                       "UC_SIRI_a.zip",
                       Kind::file,
                       3,
                       {"/Users/u/Downloads/UC_SIRI_a.zip"}}}},
        GroupingCase{"Cursor snapshots",
                     {file("/Users/u/Library/Application Support/Cursor/snapshots/a.pack", 3),
                      file("/Users/u/Cursor/b.PACK", 2), file("/Users/u/cursor/c.pack", 1)},
                     {{"/Users/u/Library/Application Support/Cursor/snapshots/a.pack",
                       "Cursor snapshot",
                       Kind::developer,
                       3,
                       {"/Users/u/Library/Application Support/Cursor/snapshots/a.pack"}},
                      {"/Users/u/Cursor/b.PACK", "b.PACK", Kind::developer, 2, {"/Users/u/Cursor/b.PACK"}},
                      {"/Users/u/cursor/c.pack", "c.pack", Kind::file, 1, {"/Users/u/cursor/c.pack"}}}},
        GroupingCase{"Codex histories",
                     {file("/Users/u/.codex/sessions/thread_history.jsonl", 3),
                      file("/Users/u/.codex/Thread_history", 2), file("/Users/u/codex/thread_history", 1)},
                     {{"/Users/u/.codex/sessions/thread_history.jsonl",
                       "Codex history",
                       Kind::developer,
                       3,
                       {"/Users/u/.codex/sessions/thread_history.jsonl"}},
                      {"/Users/u/.codex/Thread_history",
                       "Thread_history",
                       Kind::developer,
                       2,
                       {"/Users/u/.codex/Thread_history"}},
                      {"/Users/u/codex/thread_history",
                       "thread_history",
                       Kind::file,
                       1,
                       {"/Users/u/codex/thread_history"}}}},
        GroupingCase{"the Google Updater cache wins over a model file's title",
                     {file("/Users/u/Library/GoogleUpdater/crx/m-Instruct.gguf", 3),
                      file("/Users/u/Library/googleupdater/x.crx", 2)},
                     {{"/Users/u/Library/GoogleUpdater/crx/m-Instruct.gguf",
                       "Google Updater cache",
                       Kind::developer,
                       3,
                       {"/Users/u/Library/GoogleUpdater/crx/m-Instruct.gguf"}},
                      {"/Users/u/Library/googleupdater/x.crx",
                       "x.crx",
                       Kind::file,
                       2,
                       {"/Users/u/Library/googleupdater/x.crx"}}}},
        GroupingCase{
            "model files are titled by the name before the first -Instruct",
            {file("/m/Model-7B-Instruct-Q4.gguf", 6), file("/m/mistral.GGUF", 5),
             file("/m/-Instruct.gguf", 4), file("/m/a-Instruct-b-Instruct.gguf", 3),
             file("/m/x-instruct.gguf", 2), file("/m/y.gguf.part", 1)},
            {{"/m/Model-7B-Instruct-Q4.gguf",
              "Model-7B model",
              Kind::developer,
              6,
              {"/m/Model-7B-Instruct-Q4.gguf"}},
             {"/m/mistral.GGUF", "mistral.GGUF model", Kind::developer, 5, {"/m/mistral.GGUF"}},
             {"/m/-Instruct.gguf", " model", Kind::developer, 4, {"/m/-Instruct.gguf"}},
             {"/m/a-Instruct-b-Instruct.gguf",
              "a model",
              Kind::developer,
              3,
              {"/m/a-Instruct-b-Instruct.gguf"}},
             {"/m/x-instruct.gguf", "x-instruct.gguf model", Kind::developer, 2, {"/m/x-instruct.gguf"}},
             {"/m/y.gguf.part", "y.gguf.part", Kind::file, 1, {"/m/y.gguf.part"}}}},
        GroupingCase{
            "other developer folders are case-sensitive",
            {file("/Users/u/Developer/big.bin", 2), file("/Users/u/developer/big.bin", 1)},
            {{"/Users/u/Developer/big.bin", "big.bin", Kind::developer, 2, {"/Users/u/Developer/big.bin"}},
             {"/Users/u/developer/big.bin", "big.bin", Kind::file, 1, {"/Users/u/developer/big.bin"}}}},
        // Scans report names that are not UTF-8 with each stray byte escaped as \xHH: the escape is
        // part of the text, keeps its upper-case hex digits in titles and never makes a rule match.
        GroupingCase{
            "escaped names and folders",
            {file(R"(/home/u/.android/avd/\xFF.img)", 9), file(R"(/home/u/D\xD6cker.raw)", 8),
             file(R"(/m/caf\xE9-Instruct-Q4.gguf)", 7), file(R"(/home/u/\xC0/.codex/thread_history)", 6),
             file(simulator + R"(UC_SIRI_\xFF)", 5)},
            {{"android", "Android emulator", Kind::android, 9, {R"(/home/u/.android/avd/\xFF.img)"}},
             {R"(/home/u/D\xD6cker.raw)", R"(D\xD6cker.raw)", Kind::file, 8, {R"(/home/u/D\xD6cker.raw)"}},
             {R"(/m/caf\xE9-Instruct-Q4.gguf)",
              R"(caf\xE9 model)",
              Kind::developer,
              7,
              {R"(/m/caf\xE9-Instruct-Q4.gguf)"}},
             {R"(/home/u/\xC0/.codex/thread_history)",
              "Codex history",
              Kind::developer,
              6,
              {R"(/home/u/\xC0/.codex/thread_history)"}},
             {"simulator-assets",
              "Simulator Siri assets",
              Kind::developer,
              5,
              {simulator + R"(UC_SIRI_\xFF)"}}}},
        GroupingCase{"raw bytes that are not UTF-8 are taken as they are",
                     {file("/m/\xFF\xFE.GGUF", 2), file("/home/u/.android/\xC3", 1)},
                     {{"/m/\xFF\xFE.GGUF", "\xFF\xFE.GGUF model", Kind::developer, 2, {"/m/\xFF\xFE.GGUF"}},
                      {"android", "Android emulator", Kind::android, 1, {"/home/u/.android/\xC3"}}}}));

// The detail is chosen by the item's id, not by its kind: the simulator group is developer data
// but gets the same text as an ordinary file.
TEST(AnalyzerItemGrouping, DetailFollowsTheKey) {
    // The files add up to 4 + 3 + 2 + 1 = 10 of a total of 20, so the remainder is 10 and sorts
    // ahead of all of them.
    const auto items = AnalyzerItem::items({file("/a/docker.raw", 4), file("/a/.android/x", 3),
                                            file("/a/y", 2), file(simulator + "UC_SIRI_a", 1)},
                                           20);
    // Must stop the test on failure, because the lines below index the items directly.
    ASSERT_EQ(items.size(), 5U);
    EXPECT_EQ(items[0].id, "remainder");
    EXPECT_EQ(items[0].title, "Everything else");
    EXPECT_EQ(items[0].detail, "Folders and files outside the largest-file list");
    EXPECT_EQ(items[0].kind, Kind::remainder);
    // The remainder stands for bytes that no listed file accounts for, so it carries a size but no
    // entries.
    EXPECT_TRUE(items[0].files.empty());
    EXPECT_EQ(items[1].detail, "Docker Desktop virtual disk");
    EXPECT_EQ(items[2].detail, "Android SDK and emulator data");
    EXPECT_EQ(items[3].detail, "Largest scanned file");
    EXPECT_EQ(items[4].detail, "Largest scanned file");
    // Confirms that the last item really is the simulator group, so the general detail above was
    // not read from an ungrouped file.
    EXPECT_EQ(items[4].title, "Simulator Siri assets");
}

// Allocated, category and time are given values that file() does not set. An item that rebuilt its
// entries from path and size alone would lose them and fail the comparison.
TEST(AnalyzerItemGrouping, ItemsKeepTheWholeFileEntries) {
    FileEntry entry = file("/a/big.mov", 10);
    entry.allocated = 12;
    entry.category = FileCategory::video;
    entry.mtimeMs = 1234;
    // The total matches the size of 10 and not the 12 allocated bytes, so a single item without a
    // remainder also shows that sizes are what is counted.
    const auto items = AnalyzerItem::items({entry}, 10);
    ASSERT_EQ(items.size(), 1U);
    EXPECT_EQ(items[0].files, std::vector<FileEntry>{entry});
}

// Unlike a GroupingCase this one states its total, which may lie below, at or above the sum of the
// files.
struct CapCase {
    const char* what;
    std::vector<FileEntry> files;
    // The bytes that the items have to share out between them, to the last one.
    std::uint64_t total;
    std::vector<Expected> expected;
};

// Prints the sentence of the case in failures, as the overload for GroupingCase does.
void PrintTo(const CapCase& c, std::ostream* out) {
    *out << c.what;
}

// A fixture of its own is needed because its parameter type differs from that of the grouping
// tests.
class CapsAndRemainder : public testing::TestWithParam<CapCase> {};

// Beyond the expected list, two rules are checked for every case: no item is empty, and the sizes
// add up to the total. The second holds even when the files claim more than the total.
TEST_P(CapsAndRemainder, Match) {
    const CapCase& c = GetParam();
    const auto items = AnalyzerItem::items(c.files, c.total);
    EXPECT_EQ(described(items), c.expected) << c.what;
    std::uint64_t sum = 0;
    for (const AnalyzerItem& item : items) {
        // A group that is capped down to nothing has to disappear, not stay as an item of 0 bytes.
        EXPECT_NE(item.size, 0U) << c.what;
        sum += item.size;
    }
    EXPECT_EQ(sum, c.total) << c.what << ": the items account for exactly the total";
}

// The one item with a fixed id and no files; its size is whatever the grouped files leave of the
// total.
Expected remainder(std::uint64_t size) {
    return {"remainder", "Everything else", Kind::remainder, size, {}};
}
// An ungrouped file: the path is its id and its only entry, and the title is the last path
// component. It suits paths that no rule matches, since the kind is always file.
Expected single(const std::string& path, std::uint64_t size) {
    return {path, std::string{paths::lastComponent(path)}, Kind::file, size, {path}};
}

// A size of 0 asks for files of 1 to 13 bytes, where "/f/113" has 13; any other value gives all
// thirteen that size. Adding 100 keeps each name at three digits, so sorting the paths as text
// matches sorting them by number.
std::vector<FileEntry> thirteenFiles(std::uint64_t size) {
    std::vector<FileEntry> files;
    // Counts down so that files of equal size arrive in reverse path order. The tie case can then
    // pass only if the items are really sorted by path.
    for (int i = 13; i >= 1; --i) {
        files.push_back(
            file("/f/" + std::to_string(100 + i), size == 0 ? static_cast<std::uint64_t>(i) : size));
    }
    return files;
}

// Leaves out "/f/101" with its single byte. The twelve sizes from 13 down to 2 add up to 90.
std::vector<Expected> twelveLargestOfThirteen() {
    std::vector<Expected> out;
    for (int i = 13; i >= 2; --i) {
        out.push_back(single("/f/" + std::to_string(100 + i), static_cast<std::uint64_t>(i)));
    }
    return out;
}

// Expects "/f/101" to "/f/112" at 5 bytes each. The one left out is "/f/113", although it comes
// first in the input.
std::vector<Expected> twelveFirstByPath() {
    std::vector<Expected> out;
    for (int i = 1; i <= 12; ++i) {
        out.push_back(single("/f/" + std::to_string(100 + i), 5));
    }
    return out;
}

// The total is handed out from the largest group down. With 60, 50 and 10 bytes and a total of
// 100, "/a" takes 60, "/b" gets the 40 that are left, and "/c" gets none and is dropped. Groups
// are ranked by their sum: two Android files of 30 make 60 and go before a 50-byte film, which
// keeps 10 of the 70. In the duplicate case "/a" counts as 0 and "/b" as 10, so 20 of 30 are left
// over. When maxBytes + 5 saturates, the docker group uses up the whole total and "/c" disappears.
INSTANTIATE_TEST_SUITE_P(
    AnalyzerItemGrouping, CapsAndRemainder,
    testing::Values(
        CapCase{"no files: the remainder holds the whole total", {}, 100, {remainder(100)}},
        CapCase{"no files and a total of 0: nothing", {}, 0, {}},
        CapCase{"a total of 0 caps every group to nothing", {file("/a", 5), file("/b", 3)}, 0, {}},
        CapCase{"files below the total leave a remainder, placed by its size",
                {file("/a", 50), file("/b", 10)},
                80,
                {single("/a", 50), remainder(20), single("/b", 10)}},
        CapCase{"files exactly the total leave no remainder",
                {file("/a", 50), file("/b", 10)},
                60,
                {single("/a", 50), single("/b", 10)}},
        CapCase{"files above the total: the largest take it, later ones are capped or left out",
                {file("/a", 60), file("/b", 50), file("/c", 10)},
                100,
                {single("/a", 60), single("/b", 40)}},
        CapCase{"groups are capped in the order of their uncapped sums, not of their largest files",
                {file("/big.mov", 50), file("/h/.android/a", 30), file("/h/.android/b", 30)},
                70,
                {{"android", "Android emulator", Kind::android, 60, {"/h/.android/a", "/h/.android/b"}},
                 single("/big.mov", 10)}},
        CapCase{"only the 12 largest of 13 files are grouped; the 13th is in the remainder", thirteenFiles(0),
                91 + 100,
                [] {
                    // The expected list is computed, so a lambda called on the spot supplies it
                    // inside the braces. The total is 191 and the twelve files hold 90, which
                    // leaves 101; that exceeds the largest file of 13 bytes, so the remainder goes
                    // to the front.
                    auto out = twelveLargestOfThirteen();
                    out.insert(out.begin(), remainder(1 + 100)); // the 13th file's byte and the rest
                    return out;
                }()},
        CapCase{"of equal sizes the first 12 paths are grouped", thirteenFiles(5), 65,
                [] {
                    auto out = twelveFirstByPath();
                    // Thirteen files of 5 bytes make 65 and twelve are grouped, so the remainder
                    // is 5 as well. The tie is settled by id, where "/" sorts before "r" and puts
                    // the remainder last.
                    out.push_back(remainder(5));
                    return out;
                }()},
        CapCase{"the first entry of a path decides, also when it is empty",
                {file("/a", 0), file("/b", 10), file("/a", 40), file("/b", 99), file("/c", 0)},
                30,
                {remainder(20), single("/b", 10)}},
        CapCase{"files in any order are sorted before the 12 are chosen",
                {file("/small", 1), file("/large", 9)},
                10,
                {single("/large", 9), single("/small", 1)}},
        CapCase{"equal sizes sort by id: docker before remainder",
                {file("/a/docker.raw", 50)},
                100,
                {{"docker", "Docker.raw", Kind::docker, 50, {"/a/docker.raw"}}, remainder(50)}},
        CapCase{"equal sizes sort by id: a path before remainder",
                {file("/z", 50)},
                100,
                {single("/z", 50), remainder(50)}},
        CapCase{"sums beyond 64 bits saturate and are capped to the total",
                {file("/a/docker.raw", maxBytes), file("/b/docker.raw", 5), file("/c", 1)},
                maxBytes,
                {{"docker", "Docker.raw", Kind::docker, maxBytes, {"/a/docker.raw", "/b/docker.raw"}}}},
        CapCase{"the largest total", {file("/c", 1)}, maxBytes, {remainder(maxBytes - 1), single("/c", 1)}}));

} // namespace
} // namespace sorvane
