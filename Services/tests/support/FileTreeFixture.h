#pragma once
// A temporary folder that a test fills with files from code and that is removed when the test ends.

#include <sorvane/testsupport/TemporaryFolder.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <string_view>

namespace sorvane::testsupport {

// Runs `check` without the power to read what permissions forbid: as the "nobody" user in a child
// process when the tests run as root (as CI does), else right here. `tree` is opened to that user.
inline bool runUnprivileged(const std::string& tree, const std::function<bool()>& check) {
    if (::geteuid() != 0) {
        return check();
    }
    ::chmod(tree.c_str(), 0755);
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t nobody = 65534;
        const bool dropped = ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
        ::_exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

class FileTreeFixture : public ::testing::Test {
protected:
    // The absolute path of `relative` inside the temporary folder.
    [[nodiscard]] std::string path(std::string_view relative = {}) const {
        return relative.empty() ? folder_.path().string() : (folder_.path() / relative).string();
    }

    // Writes `content` to `relative`, creating the folders above it.
    std::string write(std::string_view relative, std::string_view content) const {
        const std::filesystem::path file = folder_.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        testfolders::writeText(file, std::string{content});
        return file.string();
    }

    // `size` bytes that depend only on `seed`: equal seeds and sizes give equal files.
    [[nodiscard]] static std::string bytes(std::size_t size, std::uint32_t seed) {
        std::mt19937 generator{seed};
        std::string content(size, '\0');
        for (char& byte : content) {
            byte = static_cast<char>(generator() & 0xFFU);
        }
        return content;
    }

    void makeFolder(std::string_view relative) const {
        std::filesystem::create_directories(folder_.path() / relative);
    }

private:
    testfolders::TemporaryFolder folder_;
};

} // namespace sorvane::testsupport
