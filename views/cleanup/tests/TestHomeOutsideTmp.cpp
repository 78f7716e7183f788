// Every temporary folder of these tests, the Trash's home included, lies in the build tree: the cleanup
// rules take any path under a "/tmp/" folder for a temporary file, which would hide the fixtures' own
// categories. Set before the first test, so before the temporary home is made.

#include <QApplication>
#include <QFontMetrics>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class TestHomeOutsideTmp final : public ::testing::Environment {
public:
    void SetUp() override {
        ::setenv("TMPDIR", SORVANE_CLEANUP_TEST_HOME, 1);
        // The font database loads fontconfig's configuration once, and fontconfig leaks while parsing
        // it under a home that has none: load it now, under the real home, before a test moves HOME.
        (void)QFontMetrics{QApplication::font()}.height();
    }
};

[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new TestHomeOutsideTmp);

} // namespace
