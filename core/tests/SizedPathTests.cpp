/*
 * Checks that summing sizes over a list of paths counts nested or repeated paths once: a folder's
 * size stands for what lies below it, whichever order the entries come in.
 */
#include <sorvane/core/SizedPath.h>

#include <gtest/gtest.h>

#include <vector>

namespace sorvane {
namespace {

TEST(SizedPath, TotalWithoutOverlap) {
    struct Case {
        const char* name;
        std::vector<SizedPath> entries;
        std::uint64_t total;
    };
    // A path lies inside a folder at a slash boundary, so log-x and log2 add to log, 1 + 2 + 4 =
    // 7, while log/x is covered.
    const Case cases[] = {
        {"nothing", {}, 0},
        {"the same path twice counts its first size", {{"/a", 5}, {"/a", 7}}, 5},
        {"a child after its folder", {{"/a", 10}, {"/a/b", 3}}, 10},
        {"a child before its folder", {{"/a/b/c", 3}, {"/a", 10}}, 10},
        // In plain byte order "/a/log-x" sorts between "/a/log" and "/a/log/x".
        {"a name prefix is no folder", {{"/a/log", 1}, {"/a/log-x", 2}, {"/a/log2", 4}, {"/a/log/x", 8}}, 7},
        {"a trailing slash names the same folder", {{"/a/", 10}, {"/a/b", 3}, {"/a", 1}}, 10},
        {"the root holds everything", {{"/a", 1}, {"/", 9}}, 9},
        {"disjoint folders", {{"/b/x", 2}, {"/a", 1}, {"/b", 4}, {"/c", 8}}, 13},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(totalWithoutOverlap(c.entries), c.total) << c.name;
    }
}

} // namespace
} // namespace sorvane
