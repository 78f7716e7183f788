// Every temporary folder of these tests, the Trash's home included, lies in the build tree: the cleanup
// rules take any path under a "/tmp/" folder for a temporary file, which would hide the fixtures' own
// categories. Set before the first test, so before the temporary home is made.

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class TestHomeOutsideTmp final : public ::testing::Environment {
public:
    void SetUp() override { ::setenv("TMPDIR", SORVANE_CLEANUP_TEST_HOME, 1); }
};

[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new TestHomeOutsideTmp);

} // namespace
