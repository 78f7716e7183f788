#pragma once
// A temporary folder that a test fills with files from code and that is removed when the test ends.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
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
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "sorvane-tree-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }

    void TearDown() override {
        std::error_code ignored;
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(root_, ignored);
    }

    // The absolute path of `relative` inside the temporary folder.
    [[nodiscard]] std::string path(std::string_view relative = {}) const {
        return relative.empty() ? root_.string() : (root_ / relative).string();
    }

    // Writes `content` to `relative`, creating the folders above it.
    std::string write(std::string_view relative, std::string_view content) const {
        const std::filesystem::path file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream{file, std::ios::binary}.write(content.data(),
                                                    static_cast<std::streamsize>(content.size()));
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
        std::filesystem::create_directories(root_ / relative);
    }

private:
    std::filesystem::path root_;
};

} // namespace sorvane::testsupport
