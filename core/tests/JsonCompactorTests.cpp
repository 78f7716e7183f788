#include <sorvane/core/JsonCompactor.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvane {
namespace {

// The input fed in chunks of `chunkSize` bytes.
std::string compacted(std::string_view input, std::size_t chunkSize) {
    std::string out(input.size() + 1, '\0');
    JsonCompactor compactor;
    char* end = out.data();
    for (std::size_t offset = 0; offset < input.size(); offset += chunkSize) {
        end = compactor.feed(input.substr(offset, chunkSize), end);
    }
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

TEST(JsonCompactor, DropsWhiteSpaceBetweenTokensOnly) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"{ \"a\" : [ 1 , 2 ] }\n", "{\"a\":[1,2]}"},
        {"\n\t [ -1 ,\r\n 2.5e3 , null ]", "[-1,2.5e3,null]"},
        {"[1 2]", "[1 2]"},                   // tokens that would join keep one blank
        {"[true  \n false]", "[true false]"}, //
        {"\"a  b\"  ,  \"c\"", "\"a  b\",\"c\""},
        {"\"say \\\" x \"  :1", "\"say \\\" x \":1"}, // an escaped quote does not end the string
        {"\"back\\\\\"   ]", "\"back\\\\\"]"},        // nor does an escaped backslash hide the quote after it
        {"\"raw\nline\"", "\"raw\nline\""},
        {"                                   [  ]", "[]"},
        {"\xff {", "\xff{"},
    };
    for (const auto& [input, expected] : cases) {
        for (const std::size_t chunkSize :
             {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, input.size()}) {
            EXPECT_EQ(compacted(input, chunkSize), expected) << input << " in chunks of " << chunkSize;
        }
    }
}

} // namespace
} // namespace sorvane
