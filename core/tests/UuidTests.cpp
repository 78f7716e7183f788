/*
 * Checks the form of generated identifiers and that 1,000 in a row do not repeat.
 */
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sorvane/core/Uuid.h>
#include <string>

namespace sorvane {
namespace {

TEST(UuidTests, TextIsUpperCaseVersionFourInGroupsOf8_4_4_4_12) {
    // The fixed 4 is the version; 8, 9, A or B carries the variant bits 10 at the top of that
    // digit.
    const std::regex form{"[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}"};
    for (int i = 0; i < 200; ++i) {
        const std::string uuid = makeUUIDString();
        ASSERT_TRUE(std::regex_match(uuid, form)) << uuid;
    }
}

TEST(UuidTests, SuccessiveIdentifiersDiffer) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        seen.insert(makeUUIDString());
    }
    EXPECT_EQ(seen.size(), 1000U);
}

} // namespace
} // namespace sorvane
