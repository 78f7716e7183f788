// Every temporary folder of these tests, the Trash's home included, lies outside the system's
// temporary folders: the cleanup rules take any path under a "/tmp/" folder for a temporary file, which
// would hide the fixtures' own categories. That is the build tree, or, when the build tree itself lies
// in a temporary folder (a checkout under /tmp), a folder of the user's home, removed at the end. Set
// before the first test, so before the temporary home is made.

#include <pwd.h>
#include <unistd.h>

#include <QApplication>
#include <QFontMetrics>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

bool inATemporaryFolder(const std::string& path) {
    return path.starts_with("/tmp/") || path.starts_with("/var/tmp/") ||
           path.find("/tmp/") != std::string::npos;
}

std::string userHome() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : std::getenv("HOME");
}

class TestHomeOutsideTmp final : public ::testing::Environment {
public:
    void SetUp() override {
        std::string home = SORVANE_CLEANUP_TEST_HOME;
        if (inATemporaryFolder(home)) {
            home = userHome() + "/.sorvane-cleanup-tests-" + std::to_string(::getpid());
            std::filesystem::create_directories(home);
            madeInHome_ = home;
        }
        ::setenv("TMPDIR", home.c_str(), 1);
        // The font database loads fontconfig's configuration once, and fontconfig leaks while parsing
        // it under a home that has none: load it now, under the real home, before a test moves HOME.
        (void)QFontMetrics{QApplication::font()}.height();
    }
    void TearDown() override {
        if (!madeInHome_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(madeInHome_, ignored);
        }
    }

private:
    std::string madeInHome_;
};

[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new TestHomeOutsideTmp);

} // namespace
