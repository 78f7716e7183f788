#include <sorvane/core/CountedNoun.h>
#include <sorvane/core/DisplayText.h>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

TEST(DisplayText, InvisibleFormatCharactersInNamesBecomeVisible) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"report.pdf", "report.pdf"},
        {"abc\u202EFDP.exe", "abc<U+202E>FDP.exe"},                           // right-to-left override
        {"\u202Aleft\u202C", "<U+202A>left<U+202C>"},                         // embedding and its pop
        {"a\u2068b\u2069c", "a<U+2068>b<U+2069>c"},                           // first-strong isolate
        {"x\u200Ey\u200Fz\u061C", "x<U+200E>y<U+200F>z<U+061C>"},             // marks
        {"in\u200Bvisible\u200C\u200D", "in<U+200B>visible<U+200C><U+200D>"}, // zero-width
        {"\uFEFFnotes.txt", "<U+FEFF>notes.txt"},                             // byte order mark
        {"word\u2060joiner", "word<U+2060>joiner"},
        {"\U000E0041tag", "<U+E0041>tag"},                                // beyond the BMP
        {"\u05E9\u05DC\u05D5\u05DD.txt", "\u05E9\u05DC\u05D5\u05DD.txt"}, // Hebrew stays as written
        {"\u0645\u0644\u0641.pdf", "\u0645\u0644\u0641.pdf"},             // Arabic stays as written
        {"caf\u00E9 \u00A0\u2003", "caf\u00E9 \u00A0\u2003"},             // spaces are not format characters
        {"bad\xFF\xFE\u202E.txt", "bad\\xFF\\xFE<U+202E>.txt"},           // bytes that are not UTF-8, escaped
        {"cut\xE2\x80", "cut\\xE2\\x80"},                                 // a truncated sequence at the end
        {"caf\\xE9.txt", "caf\\xE9.txt"},                                 // a scan's escape stays as reported
        {"", ""},
    };
    for (const auto& [name, shown] : cases) {
        EXPECT_EQ(text::visibleName(name), shown) << name;
    }
}

TEST(CountedNoun, ACountOfOneTakesTheSingular) {
    const std::tuple<std::uint64_t, std::string_view, std::string_view, std::string_view> cases[] = {
        {0, "item", "items", "0 items"},     {1, "item", "items", "1 item"},
        {2, "item", "items", "2 items"},     {1, "copy", "copies", "1 copy"},
        {11, "copy", "copies", "11 copies"}, {21, "file", "files", "21 files"},
    };
    for (const auto& [count, singular, plural, shown] : cases) {
        EXPECT_EQ(counted(count, singular, plural), shown);
    }
}

} // namespace
} // namespace sorvane
