// Byte counts under the numeric locales a desktop session may run in. The application sets the
// process's locale from the environment at start, so these set it the same way.
#include <gtest/gtest.h>
#include <sorvane/core/Format.h>
#include <sorvane/testsupport/TemporaryFolder.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace sorvane {
namespace {

struct LocaleCase {
    const char* name;      // as setlocale takes it
    const char* source;    // localedef's input locale, to build it when the machine lacks it
    std::string_view mark; // the decimal mark the figures must carry
};

void PrintTo(const LocaleCase& locale, std::ostream* out) {
    *out << locale.name;
}

// Sets the whole locale for one test and puts "C" back afterwards. A locale this machine lacks is
// built into the test's own folder with localedef, when that tool is there.
class ByteCountsUnderLocale : public ::testing::TestWithParam<LocaleCase> {
protected:
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        ::unsetenv("LOCPATH");
    }

    bool select(const LocaleCase& locale) {
        if (std::setlocale(LC_ALL, locale.name) != nullptr) {
            return true;
        }
        if (locale.source == nullptr || std::system("command -v localedef >/dev/null 2>&1") != 0) {
            return false;
        }
        const std::string built = (folder_.path() / locale.name).string();
        const std::string command =
            std::string{"localedef -i "} + locale.source + " -f UTF-8 '" + built + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            return false;
        }
        ::setenv("LOCPATH", folder_.path().c_str(), 1);
        return std::setlocale(LC_ALL, locale.name) != nullptr;
    }

private:
    testfolders::TemporaryFolder folder_;
};

TEST_P(ByteCountsUnderLocale, WholeFiguresDropTheirDecimalsAndOthersUseTheLocalesMark) {
    const LocaleCase& locale = GetParam();
    if (!select(locale)) {
        GTEST_SKIP() << locale.name << " is not installed here and could not be built";
    }
    const std::string mark{locale.mark};
    const std::pair<std::uint64_t, std::string> cases[] = {
        {0, "Zero KB"},
        {999, "999 bytes"},
        {5'000'000, "5 MB"},
        {4'000'000, "4 MB"},
        {4'960'000, "5 MB"}, // rounds to a whole 5.0
        {1'500'000, "1" + mark + "5 MB"},
        {1'234'567'890, "1" + mark + "23 GB"},
        {1'200'000'000, "1" + mark + "2 GB"}, // 1.20 trimmed to one decimal
        {2'000'000'000'000, "2 TB"},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(formatByteCount(bytes), expected) << bytes << " under " << locale.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, ByteCountsUnderLocale,
                         ::testing::Values(LocaleCase{"C", nullptr, "."}, LocaleCase{"C.UTF-8", nullptr, "."},
                                           LocaleCase{"en_US.UTF-8", "en_US", "."},
                                           LocaleCase{"de_DE.UTF-8", "de_DE", ","},
                                           LocaleCase{"fr_FR.UTF-8", "fr_FR", ","}),
                         [](const ::testing::TestParamInfo<LocaleCase>& param) {
                             std::string name;
                             for (const char c : std::string_view{param.param.name}) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
                             }
                             return name;
                         });

} // namespace
} // namespace sorvane
