// The comparison panel's signed totals and its three short lists.

#include <gtest/gtest.h>
#include <limits>
#include <sorvane/views/browser/CompareRows.h>

namespace sorvane {
namespace {

TEST(CompareRows, SignsAmountsAndTellsWhichWayTheyWent) {
    struct Case {
        std::int64_t delta;
        std::string bytes;
        std::string count;
        ChangeTone tone;
    };
    const std::vector<Case> cases{
        {0, "0 B", "0", ChangeTone::same},
        {12, "+12 bytes", "+12", ChangeTone::grew},
        {-3, "-3 bytes", "-3", ChangeTone::shrank},
        {-1'500'000, "-1.5 MB", "-1500000", ChangeTone::shrank},
        {2'000'000'000, "+2 GB", "+2000000000", ChangeTone::grew},
        {std::numeric_limits<std::int64_t>::min(), "-9.22 EB", "-9223372036854775808", ChangeTone::shrank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        EXPECT_EQ(CompareRows::signedBytes(c.delta), c.bytes);
        EXPECT_EQ(CompareRows::signedCount(c.delta), c.count);
        EXPECT_EQ(CompareRows::tone(c.delta), c.tone);
    }
}

FileEntry largeFile(int i) {
    FileEntry entry;
    entry.name = "f" + std::to_string(i) + ".iso";
    entry.path = "/t/f" + std::to_string(i) + ".iso";
    entry.size = 1'000'000;
    entry.category = FileCategory::archives;
    return entry;
}

TEST(CompareRows, ListsAtMostFiveEntriesOfEachList) {
    for (const int count : {0, 1, 5, 20}) {
        SCOPED_TRACE(count);
        SnapshotComparison comparison;
        for (int i = 0; i < count; ++i) {
            SnapshotNodeDelta delta;
            delta.name = "d" + std::to_string(i);
            delta.path = "/t/d" + std::to_string(i);
            delta.sizeDelta = i;
            comparison.folderGrowth.push_back(delta);
            comparison.newLargeFiles.push_back(largeFile(i));
            comparison.deletedLargeFiles.push_back(largeFile(i));
        }
        const auto sections = CompareRows::sections(comparison);
        for (const auto& section : sections) {
            EXPECT_EQ(section.rows.size(), static_cast<std::size_t>(std::min(count, 5)));
        }
        if (count > 0) {
            EXPECT_EQ(sections[0].rows[0], (CompareRow{"folder", "d0", "/t/d0", "0 B", ChangeTone::same}));
            EXPECT_EQ(sections[1].rows[0].value, "+1 MB");
            EXPECT_EQ(sections[1].rows[0].tone, ChangeTone::grew);
            EXPECT_EQ(sections[2].rows[0].value, "-1 MB");
            EXPECT_EQ(sections[2].rows[0].tone, ChangeTone::shrank);
            EXPECT_EQ(sections[2].rows[0].subtitle, "/t/f0.iso");
        }
    }
    const auto empty = CompareRows::sections(SnapshotComparison{});
    EXPECT_EQ(empty[0].emptyTitle, "No growing folders");
    EXPECT_EQ(empty[1].emptyTitle, "No new large files");
    EXPECT_EQ(empty[2].emptyTitle, "No deleted large files");
}

TEST(CompareRows, ShowsTheFourTotalsInOrder) {
    SnapshotComparison comparison;
    comparison.totalSizeDelta = -1'500'000;
    comparison.totalFilesDelta = 12;
    const auto figures = CompareRows::figures(comparison);
    EXPECT_EQ(figures[0], (CompareFigure{"Size", "-1.5 MB", ChangeTone::shrank}));
    EXPECT_EQ(figures[1], (CompareFigure{"Allocated", "0 B", ChangeTone::same}));
    EXPECT_EQ(figures[2], (CompareFigure{"Files", "+12", ChangeTone::grew}));
    EXPECT_EQ(figures[3], (CompareFigure{"Folders", "0", ChangeTone::same}));
}

} // namespace
} // namespace sorvane
