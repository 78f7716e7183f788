// The filter bar's number fields: strict parsing, no wrapped values.

#include <gtest/gtest.h>
#include <sorvane/views/browser/FilterText.h>

namespace sorvane {
namespace {

TEST(FilterText, ReadsMegabytesAsWholeBytesOrNone) {
    struct Case {
        const char* text;
        std::optional<std::uint64_t> bytes;
    };
    const std::vector<Case> cases{
        {"", std::nullopt},
        {"   ", std::nullopt},
        {" 2 \n", 2'000'000},
        {"1.5", 1'500'000},
        {"0.0000001", 0},
        {"0", 0},
        {"-0", 0},
        {"+3", 3'000'000},
        {"1e3", 1'000'000'000},
        {"18446744073709", 18'446'744'073'709'000'704ULL}, // the nearest double
        {"-1", std::nullopt},
        {"-5", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1,5", std::nullopt},
        {"1e20", std::nullopt},
        {"18446744073710", std::nullopt}, // just beyond 2^64 bytes
        {"1e400", std::nullopt},
        {"1e-400", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"+-1", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FilterText::megabytes(c.text), c.bytes);
    }
}

TEST(FilterText, ReadsOwnerIdsAsUnsigned32BitDecimalsOrNone) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> uid;
    };
    const std::vector<Case> cases{
        {"501", 501U},
        {" 501 ", 501U},
        {"+7", 7U},
        {"-0", 0U},
        {"4294967295", 4294967295U},
        {"007", 7U},
        {"-1", std::nullopt},
        {"5a", std::nullopt},
        {"4294967296", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"--0", std::nullopt},
        {"1 2", std::nullopt},
        {"1.0", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FilterText::ownerUID(c.text), c.uid);
    }
}

} // namespace
} // namespace sorvane
