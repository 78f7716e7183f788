#include <QIcon>
#include <QLabel>
#include <QTest>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <set>
#include <sorvane/views/kit/CategoryVisuals.h>
#include <sorvane/views/kit/DateFormat.h>
#include <sorvane/views/kit/FileTypeResolver.h>
#include <sorvane/views/kit/QtText.h>
#include <sorvane/views/kit/RelativeTimeTicker.h>
#include <sorvane/views/kit/SectionPresentation.h>
#include <sorvane/views/kit/StorageSegments.h>
#include <sorvane/views/kit/SymbolIcons.h>
#include <sorvane/views/kit/WorkspaceStyle.h>

namespace sorvane {
namespace {

TEST(StorageSegmentLayout, WidthsFollowTheValuesWithOneGapPerPosition) {
    struct Case {
        std::vector<double> values;
        double width;
        std::vector<StorageSegment> expected;
    };
    const std::vector<Case> cases{
        {{30, 70}, 201, {{0, 0, 60}, {1, 61, 140}}},
        // A position that draws nothing still reserves its gap: 1 point stays empty at the end.
        {{0, 50}, 100, {{1, 0, 99}}},
        {{50, 0}, 100, {{0, 0, 99}}},
        {{}, 100, {}},
        {{0, -5, 0}, 100, {}},
        // A total of 1 or less divides by 1.
        {{0.5, 0.25}, 101, {{0, 0, 50}, {1, 51, 25}}},
        {{-10, 20, 20}, 102, {{1, 0, 50}, {2, 51, 50}}},
        // Wider gaps than the bar: no negative width.
        {{1, 1, 1}, 1, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(storageSegmentLayout(c.values, c.width), c.expected) << "width " << c.width;
    }
}

TEST(WorkspaceStyleShortPath, OnlyTheRealHomeFolderIsShortened) {
    const std::string home = "/Users/ann";
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/Users/ann", "~"},
        {"/Users/ann/Documents/a.txt", "~/Documents/a.txt"},
        {"/Users/ann/", "~/"},
        {"/Users/anna/x", "/Users/anna/x"},
        {"/Users/Ann/x", "/Users/Ann/x"},
        {"/Volumes/Disk/Users/ann", "/Volumes/Disk/Users/ann"},
        {"Users/ann/x", "Users/ann/x"},
        {"", ""},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(WorkspaceStyle::shortPath(path, home), expected) << path;
    }
}

TEST(WorkspaceStylePalette, ColoursAreTheWorkspaceValues) {
    EXPECT_EQ(WorkspaceStyle::background(), QColor::fromRgbF(0.105F, 0.105F, 0.112F));
    EXPECT_EQ(WorkspaceStyle::blue(), QColor::fromRgbF(0.035F, 0.5F, 1.0F));
    EXPECT_NEAR(WorkspaceStyle::border().alphaF(), 0.08, 0.001);
    EXPECT_EQ(WorkspaceStyle::border().rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(WorkspaceStyle::darkPalette().color(QPalette::Window), WorkspaceStyle::background());
}

TEST(DateFormatRelative, ZeroIsUnknownAndOtherTimesAreRelative) {
    const Date now = dateFromMilliseconds(1'700'000'000'000);
    EXPECT_EQ(DateFormat::relative(0, now), "Unknown");
    const std::string longAgo = DateFormat::relative(1, now);
    EXPECT_NE(longAgo, "Unknown");
    EXPECT_NE(longAgo.find("53"), std::string::npos) << longAgo;
    EXPECT_NE(longAgo.find("ago"), std::string::npos) << longAgo;
    const std::string soon = DateFormat::relative(1'700'000'000'000 + 3 * 3'600'000, now);
    EXPECT_NE(soon.find('3'), std::string::npos) << soon;
    EXPECT_NE(soon.find("in"), std::string::npos) << soon;
    // Beyond the last representable instant the time is held there, never wrapped into the past.
    EXPECT_EQ(DateFormat::relative(UINT64_MAX, now).find("ago"), std::string::npos);
}

TEST(DateFormatRelative, EveryTimeNotAfterNowReadsAsPast) {
    const Date now = dateFromMilliseconds(1'700'000'000'000);
    const std::vector<std::pair<std::int64_t, std::string>> cases{
        {0, "0 sec. ago"},
        {-400, "0 sec. ago"},
        {-1'000, "1 sec. ago"},
        {-9'000, "9 sec. ago"},
        {-9'999, "9 sec. ago"},
        {1'000, "in 1 sec."},
        {400, "in 0 sec."}, // later than now, however
                            // little
        {3 * 3'600'000, "in 3 hr."},
    };
    for (const auto& [offset, expected] : cases) {
        const auto ms = static_cast<std::uint64_t>(1'700'000'000'000 + offset);
        EXPECT_EQ(DateFormat::relative(ms, now), expected) << offset << " ms";
    }
}

TEST(RelativeTimeTicker, KeptTextsFollowTheClockUntilTheirOwnerGoes) {
    RelativeTimeTicker ticker;
    Date now = dateFromMilliseconds(1'700'000'000'000);
    ticker.setClock([&] { return now; });
    constexpr std::uint64_t scannedAt = 1'700'000'000'000 - 9'000;
    const auto scanned = [](Date at) {
        return QStringLiteral("Scanned ") + qtText(DateFormat::relative(scannedAt, at));
    };

    auto label = std::make_unique<QLabel>();
    EXPECT_FALSE(ticker.isTicking());
    ticker.keepText(label.get(), scanned);
    EXPECT_EQ(label->text(), QStringLiteral("Scanned 9 sec. ago"));
    EXPECT_TRUE(ticker.isTicking());

    now += std::chrono::minutes{3};
    ticker.refresh();
    EXPECT_EQ(label->text(), QStringLiteral("Scanned 3 min. ago"));

    // Kept again (a view rebuilding its text): one entry, the new text.
    ticker.keepText(label.get(), [](Date) { return QStringLiteral("replaced"); });
    EXPECT_EQ(ticker.keptCount(), 1U);
    EXPECT_EQ(label->text(), QStringLiteral("replaced"));

    auto other = std::make_unique<QLabel>();
    ticker.keepText(other.get(), scanned);
    EXPECT_EQ(ticker.keptCount(), 2U);
    label.reset();
    EXPECT_EQ(ticker.keptCount(), 1U);
    now += std::chrono::hours{2};
    ticker.refresh(); // the gone label is not written to
    EXPECT_EQ(other->text(), QStringLiteral("Scanned 2 hr. ago"));
    other.reset();
    EXPECT_EQ(ticker.keptCount(), 0U);
    EXPECT_FALSE(ticker.isTicking()) << "nothing to keep, no timer";
}

TEST(RelativeTimeTicker, TheTimerRefreshesOnItsOwn) {
    RelativeTimeTicker ticker;
    std::atomic<int> reads{0};
    ticker.setClock([&] {
        ++reads;
        return dateFromMilliseconds(1'700'000'000'000);
    });
    QLabel label;
    ticker.keepText(&label, [](Date) { return QStringLiteral("now"); });
    const int first = reads;
    EXPECT_TRUE(QTest::qWaitFor([&] { return reads > first; }, 5'000));
}

TEST(DateFormatRelative, TheLargestWholeUnitIsChosen) {
    using DateFormat::RelativeUnit;
    const Date now = dateFromMilliseconds(1'700'000'000'000);
    const std::vector<std::pair<std::int64_t, DateFormat::RelativeAmount>> cases{
        {0, {RelativeUnit::second, 0}},
        {-59, {RelativeUnit::second, -59}},
        {-60, {RelativeUnit::minute, -1}},
        {-3'599, {RelativeUnit::minute, -59}},
        {-7'200, {RelativeUnit::hour, -2}},
        {-86'400 * 6, {RelativeUnit::day, -6}},
        {-86'400 * 13, {RelativeUnit::week, -1}},
        {-86'400 * 45, {RelativeUnit::month, -1}},
        {-86'400 * 800, {RelativeUnit::year, -2}},
        {90, {RelativeUnit::minute, 1}},
    };
    for (const auto& [seconds, expected] : cases) {
        EXPECT_EQ(DateFormat::relativeAmount(now + std::chrono::seconds{seconds}, now), expected) << seconds;
    }
}

TEST(CategoryVisualsTable, EveryCategoryHasItsOwnColourSymbolAndTitle) {
    struct Row {
        FileCategory category;
        QColor color;
        std::string_view symbol;
        std::string_view title;
    };
    const std::vector<Row> rows{
        {FileCategory::images, QColor::fromRgbF(0.3F, 0.72F, 0.95F), "photo", "Images"},
        {FileCategory::video, QColor::fromRgbF(0.55F, 0.42F, 0.9F), "film", "Video"},
        {FileCategory::audio, QColor::fromRgbF(0.78F, 0.22F, 0.62F), "music.note", "Audio"},
        {FileCategory::documents, QColor::fromRgbF(1.0F, 0.55F, 0.1F), "doc.text", "Documents"},
        {FileCategory::archives, QColor::fromRgbF(0.96F, 0.75F, 0.22F), "archivebox", "Archives"},
        {FileCategory::code, QColor::fromRgbF(0.34F, 0.82F, 0.55F), "chevron.left.forwardslash.chevron.right",
         "Code"},
        {FileCategory::apps, QColor::fromRgbF(0.12F, 0.48F, 0.92F), "app", "Apps"},
        {FileCategory::diskImages, QColor::fromRgbF(1.0F, 0.36F, 0.38F), "opticaldiscdrive", "Disk Images"},
        {FileCategory::data, QColor::fromRgbF(0.62F, 0.62F, 0.64F), "externaldrive", "Data"},
        {FileCategory::system, QColor::fromRgbF(0.42F, 0.43F, 0.47F), "gearshape", "System"},
        {FileCategory::other, QColor::fromRgbF(0.25F, 0.26F, 0.3F), "doc", "Other"},
    };
    ASSERT_EQ(rows.size(), allCases<FileCategory>().size());
    for (const auto& row : rows) {
        EXPECT_EQ(CategoryVisuals::color(row.category), row.color) << rawValue(row.category);
        EXPECT_EQ(CategoryVisuals::iconName(row.category), row.symbol);
        EXPECT_EQ(CategoryVisuals::title(row.category), row.title);
    }
}

TEST(SymbolIconTable, EverySymbolTheKitNamesHasAnIconInTheFallbackTheme) {
    std::set<std::string_view> symbols;
    for (const auto& entry : SymbolIcons::table()) {
        EXPECT_TRUE(symbols.insert(entry.symbol).second) << "listed twice: " << entry.symbol;
        EXPECT_FALSE(QIcon::fromTheme(qtText(entry.iconName)).isNull()) << entry.iconName;
    }
    for (const FileCategory category : allCases<FileCategory>()) {
        EXPECT_TRUE(symbols.contains(CategoryVisuals::iconName(category)))
            << CategoryVisuals::iconName(category);
    }
    for (const AppSection section : allCases<AppSection>()) {
        EXPECT_TRUE(symbols.contains(SectionPresentation::symbol(section)))
            << SectionPresentation::symbol(section);
    }
    EXPECT_EQ(SymbolIcons::iconName("no.such.symbol"), "image-missing");
}

// A tinted symbol is the icon's shape in the one colour, whether the theme draws the icon light
// (the hand) or in colour (the drive).
TEST(SymbolIconTint, EveryPixelTheSymbolCoversTakesTheColour) {
    const QColor blue{0, 122, 255};
    for (const std::string_view symbol : {"hand.raised.fill", "internaldrive", "trash.slash"}) {
        const QImage image = SymbolIcons::tinted(symbol, 58, blue).toImage();
        ASSERT_EQ(image.width(), 58) << symbol;
        int covered = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() == 255) { // edges are blended, so only whole pixels are compared
                    ++covered;
                    ASSERT_EQ(pixel.rgb(), blue.rgb()) << symbol << " at " << x << "," << y;
                }
            }
        }
        EXPECT_GT(covered, 100) << symbol;
    }
}

TEST(FileTypeResolverDisplayName, TheTypeDescriptionElseTheCategoryTitle) {
    EXPECT_EQ(FileTypeResolver::displayName("/home/ann/Makefile", FileCategory::other), "Other");
    EXPECT_EQ(FileTypeResolver::displayName("/home/ann/Projects", FileCategory::code), "Code");
    EXPECT_EQ(FileTypeResolver::displayName("/home/ann/.bashrc", FileCategory::other), "Other");
    EXPECT_EQ(FileTypeResolver::displayName("/home/ann/a.qqzzyx", FileCategory::data), "Data");
    const std::string pdf = FileTypeResolver::displayName("/home/ann/report.pdf", FileCategory::documents);
    EXPECT_NE(pdf.find("PDF"), std::string::npos) << pdf;
}

TEST(SectionPresentationTable, TitlesOfTheSections) {
    const std::vector<std::pair<AppSection, std::string_view>> titles{
        {AppSection::home, "Overview"},
        {AppSection::smartScan, "Smart Scan"},
        {AppSection::junk, "Junk"},
        {AppSection::trash, "Trash"},
        {AppSection::oldLarge, "Old & Large"},
        {AppSection::downloads, "Downloads"},
        {AppSection::duplicates, "Duplicates"},
        {AppSection::analyzer, "Analyzer"},
    };
    for (const auto& [section, title] : titles) {
        EXPECT_EQ(SectionPresentation::title(section), title);
    }
}

} // namespace
} // namespace sorvane
