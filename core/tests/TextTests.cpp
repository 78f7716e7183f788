/*
 * Pins down the text, path and byte count helpers by example. Most tests run a table of inputs
 * against exact expected output, with ill-formed UTF-8 among the inputs, because file names need
 * not be valid text. Where a helper has a fast path for ASCII, the inputs are long enough to cross
 * from whole eight-byte words into the tail.
 */
#include <sorvane/core/Format.h>
#include <sorvane/core/Paths.h>
#include <sorvane/core/Text.h>

#include <gtest/gtest.h>

#include <unistd.h>

namespace sorvane {
namespace {

TEST(Text, LowercasingIsFullUnicode) {
    // Lowercasing may change the length: U+0130 becomes "i" and a combining dot. Bytes that are
    // not UTF-8 come back unchanged.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"ABC/Def", "abc/def"}, {"\u00c9COLE", "\u00e9cole"}, {"STRASSE \u1e9e", "strasse \u00df"},
        {"\u0130", "i\u0307"},  {"\xff\xfe", "\xff\xfe"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(text::lowercased(input), expected) << input;
    }
}

TEST(Text, TrimmingRemovesUnicodeWhiteSpace) {
    EXPECT_EQ(text::trimmed("  a b \n\t"), "a b");
    // No-break space, em space and ideographic space all count as white space.
    EXPECT_EQ(text::trimmed("\u00a0\u2003x\u3000"), "x");
    EXPECT_EQ(text::trimmed(" \n "), "");
    // An ill-formed byte is not white space: it stays, while the space behind it goes.
    EXPECT_EQ(text::trimmed("\xff "), "\xff");
}

TEST(Text, StandardCompareIsNumericAndCaseInsensitive) {
    // Runs of digits compare by value, so 2 comes before 10, although byte by byte "1" would sort
    // before "2".
    EXPECT_LT(text::localizedStandardCompare("file2", "file10"), 0);
    EXPECT_EQ(text::localizedStandardCompare("ABC", "abc"), 0);
    EXPECT_LT(text::localizedStandardCompare("a", "B"), 0);
}

TEST(Text, CharacterCountCountsGraphemeClusters) {
    EXPECT_EQ(text::characterCount("abc"), 3U);
    EXPECT_EQ(text::characterCount("e\u0301"), 1U);
    // Two regional indicators form one flag and count once. In the next line CR LF is one cluster,
    // giving a, CR LF, b = 3.
    EXPECT_EQ(text::characterCount("\U0001F1E9\U0001F1EA"), 1U);
    EXPECT_EQ(text::characterCount("a\r\nb"), 3U);
}

TEST(Text, CanonicalCompareIgnoresCompositionAndOrdersByScalar) {
    EXPECT_EQ(text::canonicalCompare("caf\u00e9", "cafe\u0301"), 0);
    EXPECT_LT(text::canonicalCompare("B", "a"), 0);
    // The order follows the composed form: U+00E9 is above "z" (U+007A), whereas its decomposed
    // form would start with "e" and sort before it.
    EXPECT_LT(text::canonicalCompare("z", "\u00e9"), 0);
    EXPECT_GT(text::canonicalCompare("/a/b", "/a"), 0);
}

TEST(Text, Utf8Validity) {
    EXPECT_TRUE(text::isValidUtf8("caf\u00e9"));
    // A lone E9 announces a three-byte sequence that never comes.
    EXPECT_FALSE(text::isValidUtf8("caf\xe9"));
    // A non-ASCII byte is found whether it falls in a whole eight-byte word or in the tail.
    EXPECT_TRUE(text::isAscii("/Users/someone/Documents/x"));
    EXPECT_FALSE(text::isAscii("/Users/some\xC3\xA9ne/Documents/x"));
    // The accented letter starts at byte 25 of 27, behind the three whole words that cover bytes 0
    // to 23; in the line before it starts at byte 11, inside the second word.
    EXPECT_FALSE(text::isAscii("/Users/someone/Documents/\xC3\xA9"));
    EXPECT_FALSE(text::isValidUtf8("/Users/someone/Documents\xFF"));
}

TEST(Paths, Standardized) {
    // Repeated and trailing slashes and "." vanish, ".." removes the component before it, and ".."
    // at the root stays at the root: "/a/../../b" gives "/b".
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"/", "/"},   {"/a/b/", "/a/b"},    {"//a///b", "/a/b"}, {"/a/./b/../c", "/a/c"},
        {"/..", "/"}, {"/a/../../b", "/b"}, {"/a/b/.", "/a/b"},  {"/a b/\u00e9", "/a b/\u00e9"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(paths::standardized(input), expected) << input;
    }
    // A relative path is taken from the current directory, so the expected value has to be built
    // at run time.
    char buffer[4096];
    ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
    EXPECT_EQ(paths::standardized("x/y"), paths::appending(buffer, "x/y"));
}

TEST(Paths, ComponentsAndExtensions) {
    EXPECT_EQ(paths::lastComponent("/a/b.txt"), "b.txt");
    EXPECT_EQ(paths::lastComponent("/a/b/"), "b");
    EXPECT_EQ(paths::lastComponent("/"), "");
    EXPECT_EQ(paths::deletingLastComponent("/a/b"), "/a");
    EXPECT_EQ(paths::deletingLastComponent("/a"), "/");
    // A leading dot does not start an extension, a dot in a parent folder does not count, and a
    // trailing slash is ignored. The case is kept, so callers must lower it themselves.
    const std::pair<std::string_view, std::string_view> extensions[] = {
        {"/a/b.TXT", "TXT"}, {"/a/archive.tar.gz", "gz"}, {"/a/.bashrc", ""}, {"/a/b", ""},
        {"/a.b/c", ""},      {"/a/My.app/", "app"},
    };
    for (const auto& [input, expected] : extensions) {
        EXPECT_EQ(paths::extension(input), expected) << input;
    }
    EXPECT_TRUE(paths::isSameOrDescendant("/a/b", "/a"));
    EXPECT_TRUE(paths::isSameOrDescendant("/a", "/a/"));
    // Sharing leading characters is not enough: the match must end at a component boundary.
    EXPECT_FALSE(paths::isSameOrDescendant("/ab", "/a"));
    EXPECT_TRUE(paths::isSameOrDescendant("/x", "/"));
}

TEST(Format, ByteCounts) {
    // Units step by 1000 and the value is rounded before the unit is settled: 999,999 bytes would
    // round to 1000 KB and so becomes 1 MB. KB shows no decimals, MB up to one and GB up to two,
    // without trailing zeros.
    const std::pair<std::uint64_t, std::string_view> cases[] = {
        {0, "Zero KB"},
        {1, "1 byte"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {1500, "2 KB"},
        {999'499, "999 KB"},
        {999'999, "1 MB"},
        {1'500'000, "1.5 MB"},
        {2'000'000, "2 MB"},
        {1'234'567'890, "1.23 GB"},
        {1'500'000'000, "1.5 GB"},
        {3'000'000'000'000, "3 TB"},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(formatByteCount(bytes), expected) << bytes;
    }
}

TEST(Text, IllFormedUtf8IsReplacedPerMaximalSubpart) {
    // Some literals are split because a hex escape takes in all hex digits that follow; "\xFFb" in
    // one piece would swallow the "b".
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xE2\x82", "\xEF\xBF\xBD"},                             // truncated sequence: one subpart
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // overlong: two replacements
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // encoded surrogate
        {"x\xF0\x9F\x98", "x\xEF\xBF\xBD"},
    };
    for (const auto& [input, expected] : cases) {
        const std::string replaced = text::replacingIllFormedUtf8(input);
        EXPECT_EQ(replaced, expected);
        EXPECT_TRUE(text::isValidUtf8(replaced));
    }
}

TEST(Text, AppendingLowercasedKeepsWhatIsThere) {
    std::string out = "Kept:";
    text::appendLowercased("ABC", out);
    text::appendLowercased("\u00c9T\u00c9", out);
    text::appendLowercased("\xff\xfeX", out);
    EXPECT_EQ(out, "Kept:abc\u00e9t\u00e9\xff\xfex");
    // Long enough for the word-at-a-time pass, with the neighbours of both letter ranges.
    out.clear();
    // "@" and "[" enclose the capitals in ASCII, "`" and "{" the small letters. A range test that
    // is off by one would change one of them.
    text::appendLowercased("@AZ[`az{ ABCDEFGHIJKLMNOPQRSTUVWXYZ~", out);
    EXPECT_EQ(out, "@az[`az{ abcdefghijklmnopqrstuvwxyz~");
    out.clear();
    // The first eight bytes are plain ASCII and the accented letter comes at byte 10, so the
    // switch to the full Unicode path must neither lose nor repeat the letters before it.
    text::appendLowercased("ABCDEFGHIJ\u00c9", out);
    EXPECT_EQ(out, "abcdefghij\u00e9");
}

} // namespace
} // namespace sorvane
