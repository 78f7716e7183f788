/*
 * Checks two text helpers: the test for an already standardized path, and the splitting of text
 * into user-visible characters.
 */
#include <sorvane/core/Paths.h>
#include <sorvane/core/Text.h>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

TEST(Paths, IsStandardizedAgreesWithStandardized) {
    const std::string_view paths[] = {"/",     "/a",   "/a/b",   "/a/b/", "//a", "/a//b", "/a/.",  "/./a",
                                      "/a/..", "/..a", "/a.b/c", "a/b",   "",    "/...",  "/a/.b", "/a/b.."};
    for (const std::string_view path : paths) {
        // The expected value comes from standardized() itself, so this proves that the two
        // functions agree, not that either result is right.
        EXPECT_EQ(paths::isStandardized(path), path == paths::standardized(path)) << path;
    }
}

TEST(Text, CharactersAreGraphemeClusters) {
    // A line break pair, a letter with its combining accent and a pair of regional indicators each
    // stay whole; the invalid byte 0xFF becomes a piece of its own.
    const std::pair<std::string_view, std::vector<std::string_view>> cases[] = {
        {"", {}},
        {"ab", {"a", "b"}},
        {"a\r\nb", {"a", "\r\n", "b"}},
        {"e\u0301x", {"e\u0301", "x"}},
        {"\U0001F1EB\U0001F1F7!", {"\U0001F1EB\U0001F1F7", "!"}},
        {"\u00e9\xff", {"\u00e9", "\xff"}},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(text::characters(input), expected) << input;
    }
}

} // namespace
} // namespace sorvane
