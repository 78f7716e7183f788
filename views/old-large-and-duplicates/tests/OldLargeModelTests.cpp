#include <sorvane/views/old-large-and-duplicates/OldLargeModel.h>

#include <sorvane/views/kit/DateFormat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace sorvane {
namespace {

FileEntry entry(const std::string& path, std::uint64_t size, std::uint64_t mtimeMs = 1) {
    FileEntry file;
    file.name = path.substr(path.rfind('/') + 1);
    file.path = path;
    file.size = size;
    file.allocated = size + 1;
    file.category = FileCategory::video;
    file.mtimeMs = mtimeMs;
    return file;
}

TEST(OldLargeModel, AgeLabels) {
    const std::pair<int, std::string> cases[] = {
        {90, "3+ months"}, {180, "6+ months"}, {365, "1 year"}, {364, "12+ months"}, {29, "0+ months"}};
    for (const auto& [days, label] : cases) {
        EXPECT_EQ(OldLargeModel::ageLabel(days), label) << days;
    }
}

TEST(OldLargeModel, KeptBytesAreThoseOfKeptGroupsAndTheRestIsForReview) {
    const FileEntry app = entry("/opt/Tool.app/a", 5);
    const FileEntry movie = entry("/home/user/Videos/m.mov", 7);
    const FileEntry archive = entry("/home/user/Videos/a.zip", 3);
    const OldFileList files{movie, app, archive};
    struct Case {
        const char* what;
        std::vector<OldFileGroup> groups;
        OldLargeModel::Summary expected;
    };
    const Case cases[] = {
        {"a kept group beside one to review",
         {{"/home/user/Videos", "Videos", {movie, archive}, false},
          {"/opt/Tool.app", "Tool.app", {app}, true}},
         {15, 5, 10}},
        {"nothing kept", {{"/", "/", files, false}}, {15, 0, 15}},
        {"everything kept", {{"/", "/", files, true}}, {15, 15, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OldLargeModel::summary(files, c.groups), c.expected) << c.what;
    }
    EXPECT_EQ(OldLargeModel::summary({}, {}), (OldLargeModel::Summary{0, 0, 0}));
}

TEST(OldLargeModel, SumsSaturateInsteadOfWrapping) {
    const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    const std::vector<FileEntry> entries{entry("/a/x", most), entry("/a/y", 2)};
    const OldFileList files{entries.begin(), entries.end()};
    const OldFileGroup group{"/a", "a", files, true};
    EXPECT_EQ(OldLargeModel::groupSize(group), most);
    EXPECT_EQ(OldLargeModel::summary(files, {group}), (OldLargeModel::Summary{most, most, 0}));
}

TEST(OldLargeModel, Texts) {
    ScanResult scan;
    scan.targetPath = "/home/user/Projects";
    scan.largestFiles = {entry("/home/user/Projects/a", 1), entry("/home/user/Projects/b", 1)};
    scan.scannedAt = 1'700'000'000'000;
    const Date now = dateFromMilliseconds(scan.scannedAt + 3ULL * 86'400'000);
    EXPECT_EQ(OldLargeModel::subtitle(scan, "/home/user", now),
              "From the scan of ~/Projects \u00B7 " + DateFormat::relative(scan.scannedAt, now));
    EXPECT_EQ(OldLargeModel::subtitle(std::nullopt, "/home/user", now), "Uses your saved scan");
    EXPECT_EQ(OldLargeModel::footerLine(1, scan), "Showing 1 old file from the scan\u2019s 2 largest files.");
    EXPECT_EQ(OldLargeModel::footerLine(0, std::nullopt),
              "Showing 0 old files from the scan\u2019s 0 largest files.");
    EXPECT_EQ(OldLargeModel::countLine(1200, 3), "1200 large files in 3 apps and projects");
}

TEST(OldLargeModel, AGroupsNewestModificationAndItsCandidates) {
    const std::vector<FileEntry> entries{entry("/p/big", 9, 300), entry("/p/undated", 4, 0),
                                         entry("/p/newest", 2, 900)};
    const OldFileGroup group{"/p", "p", {entries.begin(), entries.end()}, false};
    EXPECT_EQ(OldLargeModel::newestModification(group), 900U);
    EXPECT_EQ(OldLargeModel::newestModification(OldFileGroup{"/p", "p", {}, false}), 0U);
    const std::vector<CleanupCandidate> expected{
        {"/p/big", "big", 9, 10, FileCategory::video, NodeKind::file, false, ScannedState{0, false, 9, 300}},
        {"/p/undated", "undated", 4, 5, FileCategory::video, NodeKind::file, false,
         ScannedState{0, false, 4, 0}},
        {"/p/newest", "newest", 2, 3, FileCategory::video, NodeKind::file, false,
         ScannedState{0, false, 2, 900}},
    };
    EXPECT_EQ(OldLargeModel::candidates(group), expected);
}

} // namespace
} // namespace sorvane
