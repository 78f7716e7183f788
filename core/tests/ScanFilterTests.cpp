/*
 * Checks which items a ScanFilter lets through, condition by condition: text, extension, size,
 * hidden names, packages, date and owner. Many cases change a single field of a neutral filter
 * through with(), and passes() then judges a file node built from just a path and a size. The date
 * comes in as an argument fixed at now, so the rolling windows give the same answer on every run.
 * The last test leaves matching aside and checks the raw values, titles and window lengths of the
 * choices.
 */
#include "TestNodes.h"
#include <sorvane/core/ScanFilter.h>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

using namespace std::chrono_literals;
using testing::fileNode;

const Date now = dateFromMilliseconds(1'700'000'000'000);

// The neutral filter with one field changed.
template <class Value> ScanFilter with(Value ScanFilter::*field, std::type_identity_t<Value> value) {
    // Value is deduced from the member pointer alone, so a plain 0 at the call converts to
    // whatever type the field has.
    ScanFilter filter;
    filter.*field = std::move(value);
    return filter;
}

bool passes(const ScanFilter& filter, const std::string& path, std::uint64_t size = 1) {
    return filter.matches(fileNode(path, size), now);
}

TEST(ScanFilter, IsActiveWhenAnyTestedConditionDiffers) {
    EXPECT_FALSE(ScanFilter{}.isActive());
    // Whitespace alone counts as blank, including the ideographic space U+3000.
    EXPECT_FALSE((ScanFilter{" \n\t", "\u3000 "}.isActive()));
    EXPECT_TRUE(ScanFilter{"a"}.isActive());
    // ".." makes the filter active although it rejects nothing, as the next test shows. An active
    // filter therefore need not hide anything.
    EXPECT_TRUE((ScanFilter{"", ".."}.isActive()));
    // A bound or owner of 0 is a real condition: being set is what counts, not being non-zero.
    EXPECT_TRUE(with(&ScanFilter::minimumSizeBytes, 0).isActive());
    EXPECT_TRUE(with(&ScanFilter::maximumSizeBytes, 0).isActive());
    EXPECT_TRUE(with(&ScanFilter::ownerUID, 0).isActive());
    EXPECT_TRUE(with(&ScanFilter::hidden, HiddenFileFilter::visibleOnly).isActive());
    EXPECT_TRUE(with(&ScanFilter::packages, PackageFilter::excludePackages).isActive());
    EXPECT_TRUE(with(&ScanFilter::modified, ModifiedDateFilter::last30Days).isActive());
}

TEST(ScanFilter, BlankOrDotOnlyQueriesLetEverythingThrough) {
    // Once the dots are dropped no extension is left to ask for, so even a file without one
    // passes.
    for (const ScanFilter& filter : {ScanFilter{"  \n", " \n"}, ScanFilter{"", "."}, ScanFilter{"", ".."}}) {
        EXPECT_TRUE(passes(filter, "/a/b.txt"));
        EXPECT_TRUE(passes(filter, "/a/noextension"));
    }
}

TEST(ScanFilter, ExtensionQueryIsOneExtensionWithoutDotsOrCase) {
    // Trimmed, stripped of its dot and lower-cased, this asks for "png".
    const ScanFilter filter{"", " .PNG "};
    EXPECT_TRUE(passes(filter, "/a/photo.png"));
    EXPECT_TRUE(passes(filter, "/a/IMG.Png"));
    // The last extension decides, here "zip"; below, a file merely named "png" has none.
    EXPECT_FALSE(passes(filter, "/a/photo.png.zip"));
    EXPECT_FALSE(passes(filter, "/a/png"));
    // A comma does not separate choices: this looks for the single extension "png,jpg".
    EXPECT_FALSE(passes(ScanFilter{"", "png,jpg"}, "/a/photo.png"));
}

TEST(ScanFilter, QuerySearchesNameAndPathWithoutCase) {
    const ScanFilter filter{" Report "};
    EXPECT_TRUE(passes(filter, "/u/q3-report.pdf"));
    EXPECT_TRUE(passes(filter, "/u/Reports/2024/a.txt"));
    EXPECT_FALSE(passes(filter, "/u/repo/a.txt"));
    EXPECT_TRUE(passes(ScanFilter{"\u00c9COLE"}, "/u/\u00e9cole.txt"));
    // No diacritic folding: the query is a plain substring of the lower-cased text.
    EXPECT_FALSE(passes(ScanFilter{"ecole"}, "/u/\u00e9cole.txt"));
    // Final sigma: a capital sigma ending the name lower-cases as it would ending the joined text.
    TreeNode greek = fileNode("/u/x");
    greek.name = "\u039F\u03A3";
    EXPECT_TRUE((ScanFilter{"\u03bf\u03c2\n/u"}.matches(greek, now)));
    EXPECT_FALSE((ScanFilter{"\u03bf\u03c3\n"}.matches(greek, now)));
    // Name and path are joined by a line feed, so a query may span the two.
    TreeNode node = fileNode("/u/b.txt");
    node.name = "a";
    EXPECT_TRUE((ScanFilter{"a\n/u"}.matches(node, now)));
}

TEST(ScanFilter, SizeBoundsAreInclusiveOnTheLogicalSize) {
    // The four values are the text query, the extension, the minimum and the maximum size.
    const ScanFilter exact{"", "", 100, 100};
    EXPECT_FALSE(passes(exact, "/a", 99));
    EXPECT_TRUE(passes(exact, "/a", 100));
    EXPECT_FALSE(passes(exact, "/a", 101));
    // With the minimum above the maximum nothing can match: 150 lies between them but is still
    // below 200.
    const ScanFilter impossible{"", "", 200, 100};
    for (const std::uint64_t size : {0U, 100U, 150U, 200U}) {
        EXPECT_FALSE(passes(impossible, "/a", size));
    }
    TreeNode sparse = fileNode("/a", 10);
    // Takes a million bytes on disk but is 10 bytes long, so a minimum of 11 rejects it.
    sparse.allocated = 1'000'000;
    EXPECT_FALSE((with(&ScanFilter::minimumSizeBytes, 11).matches(sparse, now)));
}

TEST(ScanFilter, HiddenItemsHaveADotComponent) {
    struct Case {
        const char* path;
        bool hidden;
    };
    // A dot name in any position hides the item, also when only a parent folder has it. "." and
    // ".." are path steps, not hidden names.
    const Case cases[] = {
        {"/Users/a/.config/x", true}, {"/Users/a/.Trash", true},
        {"/p/.git/objects/ab", true}, {"/Users/a/./b", false},
        {"/Users/a/../b", false},     {"/Users/a/b", false},
        {"relative/.x", true},        {"/", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(passes(with(&ScanFilter::hidden, HiddenFileFilter::hiddenOnly), c.path), c.hidden)
            << c.path;
        EXPECT_EQ(passes(with(&ScanFilter::hidden, HiddenFileFilter::visibleOnly), c.path), !c.hidden)
            << c.path;
    }
}

TEST(ScanFilter, PackagesAreJudgedByExtensionWhateverTheKind) {
    const ScanFilter only = with(&ScanFilter::packages, PackageFilter::packagesOnly);
    const ScanFilter excluded = with(&ScanFilter::packages, PackageFilter::excludePackages);
    // These are all plain file nodes, so the extension alone makes them packages; "RTFD" shows
    // that case is ignored.
    for (const char* package :
         {"/Applications/Mail.app", "/Users/a/Photos Library.photoslibrary", "/Users/a/notes.RTFD"}) {
        EXPECT_TRUE(passes(only, package)) << package;
        EXPECT_FALSE(passes(excluded, package)) << package;
    }
    EXPECT_FALSE(passes(only, "/Users/a/file.txt"));
    EXPECT_TRUE(passes(excluded, "/Users/a/file.txt"));
}

TEST(ScanFilter, ModifiedDateIsARollingWindow) {
    // The age counts back from now, so "today" means the last 24 hours and not the calendar day:
    // 23 hours pass, 25 do not.
    const auto modifiedAgo = [](std::chrono::hours age) {
        return fileNode("/a", 1, millisecondsSince1970(now - age));
    };
    const ScanFilter today = with(&ScanFilter::modified, ModifiedDateFilter::today);
    EXPECT_TRUE(today.matches(modifiedAgo(23h), now));
    EXPECT_FALSE(today.matches(modifiedAgo(25h), now));
    const ScanFilter week = with(&ScanFilter::modified, ModifiedDateFilter::last7Days);
    EXPECT_TRUE(week.matches(modifiedAgo(6 * 24h), now));
    EXPECT_FALSE(week.matches(modifiedAgo(8 * 24h), now));
    // A date before the window could start lets everything through instead of overflowing.
    EXPECT_TRUE(today.matches(fileNode("/a", 1, 0), distantPast));
}

TEST(ScanFilter, OwnerAppliesToNodesAndEntries) {
    const ScanFilter filter = with(&ScanFilter::ownerUID, 501);
    EXPECT_TRUE(filter.matches(fileNode("/a", 1, 1000, 501), now));
    // An unknown owner does not satisfy a filter for a particular one.
    EXPECT_FALSE(filter.matches(fileNode("/a", 1, 1000, unknownUid), now));
    FileEntry entry{"a", "/a", 1, 1, FileCategory::other, 1000, 1000, 1000, 0, 501};
    EXPECT_TRUE(filter.matches(entry, now));
    entry.uid = 0;
    EXPECT_FALSE(filter.matches(entry, now));
}

TEST(ScanFilterChoices, RawValuesAndTitles) {
    EXPECT_EQ(fromRawValue<HiddenFileFilter>("visibleOnly"), HiddenFileFilter::visibleOnly);
    // Raw values are case-sensitive, so a capital P gives no value.
    EXPECT_FALSE(fromRawValue<PackageFilter>("PackagesOnly"));
    EXPECT_EQ(title(PackageFilter::excludePackages), "No Packages");
    EXPECT_EQ(title(ModifiedDateFilter::all), "Any Time");
    EXPECT_EQ(allCases<ModifiedDateFilter>().back(), ModifiedDateFilter::last30Days);
    // 30 days of 86,400 seconds make 2,592,000.
    EXPECT_EQ(lookBackWindow(ModifiedDateFilter::last30Days), std::chrono::seconds{2592000});
}

} // namespace
} // namespace sorvane
