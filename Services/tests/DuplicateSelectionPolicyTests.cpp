/*
 * Checks how one file of a duplicate group is picked as the keeper, and the file-name test that
 * goes with it. Most checks are table-driven: hasCopySuffix gets bare names, while keeperIndex
 * gets a policy and a list built by the file helper and returns an optional index into that list.
 * The expected keepers show a chain of rules, where the policy decides first, then the shorter
 * path, then text order, then list position.
 */
#include <sorvane/services/DuplicateSelectionPolicy.h>

#include <gtest/gtest.h>

#include <chrono>

namespace sorvane {
namespace {

// Both dates default to distantPast, so a case that names no dates ties on them and only the path
// can decide.
DuplicateFile file(std::string path, Date createdAt = distantPast, Date modifiedAt = distantPast) {
    DuplicateFile made;
    made.path = std::move(path);
    made.createdAt = createdAt;
    made.modifiedAt = modifiedAt;
    return made;
}

TEST(DuplicateSelectionPolicy, RawValuesAreTitlesInPickerOrder) {
    // Comparing the whole array pins the count and the order, so adding or moving a policy fails
    // here.
    EXPECT_EQ(allCases<DuplicateSelectionPolicy>(),
              (std::array{DuplicateSelectionPolicy::bestName, DuplicateSelectionPolicy::oldest,
                          DuplicateSelectionPolicy::newest, DuplicateSelectionPolicy::shortestPath}));
    EXPECT_EQ(rawValue(DuplicateSelectionPolicy::shortestPath), "Shortest path");
    EXPECT_EQ(fromRawValue<DuplicateSelectionPolicy>("Best name"), DuplicateSelectionPolicy::bestName);
    // Lookup is case-sensitive, and an unknown title gives nullopt rather than a default policy.
    EXPECT_EQ(fromRawValue<DuplicateSelectionPolicy>("best name"), std::nullopt);
}

TEST(DuplicateSelectionPolicy, CopySuffixPattern) {
    // The suffix is judged against the last dot only: "backup 2.tar.gz" fails because the text
    // before ".gz" ends in "tar". Digits need a separator or a full pair of brackets before them,
    // so "report2.pdf" and "report 1).pdf" fail. A trailing newline is accepted, and in "report
    // copy.\n" it even serves as the text after the dot.
    const std::pair<std::string_view, bool> cases[] = {
        {"report.pdf", false},
        {"report (1).pdf", true},
        {"report-2.pdf", true},
        {"report_2.pdf", true},
        {"report 2.pdf", true},
        {"report copy.pdf", true},
        {"report COPY.pdf", true},
        {"IMG_0042.jpg", true},
        {"Holiday.jpg", false},
        {"report copy", false},
        {"backup 2.tar.gz", false},
        {"report2.pdf", false},
        {"report ().pdf", false},
        {"r\u00e9sum\u00e9 (3).pdf", true},
        // Where the suffix must sit: right before the last dot, with something after that dot.
        {"report(12).pdf", true},
        {"_1.pdf", true},
        {"1.pdf", false},
        {"report copy.", false},
        {"report 1.", false},
        {"report copy.pdf.", false},
        {"report (1.pdf", false},
        {"report 1).pdf", false},
        {"report x1.pdf", false},
        {"reportcopy.pdf", false},
        {"report Copy.PDF", true},
        {"a_1_2.tar", true},
        {"report copy.pdf\n", true},
        {"report copy.\n", true},
        {"report 2.pdf.orig", false},
        // Digits and letters beyond ASCII.
        {"report \u0662.pdf", true},
        {"r\u00e9sum\u00e9 copy.pdf", true},
        {"r\u00e9sum\u00e9.pdf", false},
    };
    for (const auto& [name, matches] : cases) {
        EXPECT_EQ(hasCopySuffix(name), matches) << name;
    }
}

TEST(DuplicateSelectionPolicy, KeeperUnderEachPolicy) {
    const Date early{std::chrono::seconds{100}};
    const Date late{std::chrono::seconds{200}};
    struct Case {
        DuplicateSelectionPolicy policy;
        std::vector<DuplicateFile> files;
        std::string keeper;
    };
    // Under bestName a clean name beats a shorter path: "/a/report (1).pdf" has 17 characters and
    // loses to "/deep/er/report.pdf" with 19. Under oldest, distantPast counts as a real, earliest
    // date. The newest cases share a creation date within each pair, so the modification date
    // decides. "/abcd" and "/éé" both take 5 bytes, but the second is only 3 characters and wins.
    const std::vector<Case> cases = {
        {DuplicateSelectionPolicy::bestName,
         {file("/a/report (1).pdf"), file("/deep/er/report.pdf")},
         "/deep/er/report.pdf"},
        {DuplicateSelectionPolicy::bestName,
         {file("/x/IMG_0042.jpg"), file("/longer/Holiday.jpg")},
         "/longer/Holiday.jpg"},
        {DuplicateSelectionPolicy::bestName,
         {file("/aa/a copy.txt"), file("/a/a copy.txt")},
         "/a/a copy.txt"},
        {DuplicateSelectionPolicy::bestName, {file("/bb/plain.txt"), file("/b/plain.txt")}, "/b/plain.txt"},
        {DuplicateSelectionPolicy::oldest, {file("/a/x", late), file("/bbbb/x", early)}, "/bbbb/x"},
        {DuplicateSelectionPolicy::oldest, {file("/a/x", distantPast), file("/b/x", early)}, "/a/x"},
        {DuplicateSelectionPolicy::oldest, {file("/b/x", early), file("/a/x", early)}, "/a/x"},
        {DuplicateSelectionPolicy::newest,
         {file("/a/x", early, early), file("/bbbb/x", early, late)},
         "/bbbb/x"},
        {DuplicateSelectionPolicy::newest,
         {file("/b/x", early, distantPast), file("/a/x", early, late)},
         "/a/x"},
        {DuplicateSelectionPolicy::newest, {file("/bb/x", late, late), file("/a/x", late, late)}, "/a/x"},
        {DuplicateSelectionPolicy::shortestPath, {file("/a/bb/x.txt"), file("/a/b/x.txt")}, "/a/b/x.txt"},
        {DuplicateSelectionPolicy::shortestPath, {file("/a/y.txt"), file("/a/x.txt")}, "/a/x.txt"},
        {DuplicateSelectionPolicy::shortestPath, {file("/a/\u00e9.txt"), file("/a/f.txt")}, "/a/f.txt"},
        // Lengths count characters, not bytes: CR LF is one, and so is a two-byte letter.
        {DuplicateSelectionPolicy::shortestPath, {file("/abc"), file("/a\r\nb")}, "/a\r\nb"},
        {DuplicateSelectionPolicy::shortestPath, {file("/abcd"), file("/\u00e9\u00e9")}, "/\u00e9\u00e9"},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const auto chosen = keeperIndex(cases[index].policy, cases[index].files);
        // Stops the test before an empty optional is dereferenced below; the index in the message
        // identifies the table row.
        ASSERT_TRUE(chosen) << "case " << index;
        EXPECT_EQ(cases[index].files[*chosen].path, cases[index].keeper) << "case " << index;
    }
}

TEST(DuplicateSelectionPolicy, CompleteTieKeepsTheEarlierFileAndEmptyListGivesNone) {
    DuplicateFile first = file("/a/x");
    DuplicateFile second = file("/a/x");
    // The second file is already marked as keeper, yet index 0 is still expected, so the flag does
    // not break a tie.
    second.isKeeper = true;
    EXPECT_EQ(keeperIndex(DuplicateSelectionPolicy::shortestPath, {first, second}), 0U);
    EXPECT_EQ(keeperIndex(DuplicateSelectionPolicy::bestName, {}), std::nullopt);
}

} // namespace
} // namespace sorvane
