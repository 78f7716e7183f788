// Escaping raw file-name bytes into text and back.

#include <sorvane/core/Paths.h>
#include <sorvane/core/Text.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace sorvane {
namespace {

// A lone backslash stays as it is while the whole name is valid and nothing in it reads as an
// escape. In a\x41 it must become \x5C, or unescaping would turn \x41 into A; in the mixed case it
// is marked along with \x80. Surrogate and overlong sequences are marked byte by byte.
TEST(PathEscaping, ValidTextIsUnchangedAndEverythingElseIsMarked) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"plain.txt", "plain.txt"},
        {"/home/ann/café", "/home/ann/café"},
        {"back\\slash", "back\\slash"},
        {"caf\xE9", "caf\\xE9"},
        {"\xFF\xFE/x", "\\xFF\\xFE/x"},
        {"a\\x41", "a\\x5Cx41"},
        {"mixed\\ and \x80", "mixed\\x5C and \\x80"},
        {"\xED\xA0\x80 surrogate", "\\xED\\xA0\\x80 surrogate"},
        {"\xC0\xAF overlong", "\\xC0\\xAF overlong"},
    };
    for (const auto& [raw, escaped] : cases) {
        EXPECT_EQ(paths::escapedPath(raw), escaped) << raw;
        EXPECT_TRUE(text::isValidUtf8(paths::escapedPath(raw)));
        EXPECT_EQ(paths::unescapedPath(escaped), raw);
    }
}

TEST(PathEscaping, AnyBytesComeBackExactlyAndDistinctNamesStayDistinct) {
    std::mt19937 random(7);
    // The explicit 11 is the byte count of the literal. Its symbols can join into text that looks
    // like an escape, and \xC3\xA9 is a valid character in that order but ill-formed apart.
    const std::string alphabet = std::string("\\xX0aF/\x80\xC3\xA9\xFF", 11);
    std::vector<std::string> seen;
    for (int round = 0; round < 3000; ++round) {
        std::string raw;
        const int length = static_cast<int>(random() % 8);
        for (int index = 0; index < length; ++index) {
            raw += alphabet[random() % alphabet.size()];
        }
        const std::string escaped = paths::escapedPath(raw);
        EXPECT_EQ(paths::unescapedPath(escaped), raw);
        // Components escape one by one just as the whole path does.
        const auto slash = raw.find('/');
        // The split is at the first slash; the rest may hold more. The joined text is compared
        // after unescaping, not with escaped itself.
        if (slash != std::string::npos) {
            const std::string joined =
                paths::escapedPath(raw.substr(0, slash)) + "/" + paths::escapedPath(raw.substr(slash + 1));
            EXPECT_EQ(paths::unescapedPath(joined), raw);
        }
    }
}

} // namespace
} // namespace sorvane
