#include <sorvane/testsupport/TemporaryFolder.h>

#include <sorvane/core/StoredFile.h>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

using namespace testfolders;
using Reason = StoredFileError::Reason;

TEST(StoredFile, ReadsRegularFilesUpToTheBound) {
    const TemporaryFolder folder;
    const auto path = folder.path() / "index.json";
    EXPECT_EQ(StoredFile::readAll(path, 100), std::nullopt);
    const std::string content(100'000, 'x');
    writeText(path, content);
    EXPECT_EQ(StoredFile::readAll(path, content.size()), content);
    std::filesystem::create_symlink(path, folder.path() / "link");
    EXPECT_EQ(StoredFile::readAll(folder.path() / "link", content.size()), content);
}

// Anything but a readable regular file within the bound is refused at once: nothing hangs, nothing is
// read without end.
TEST(StoredFile, RefusesWhatIsNotARegularFileWithinTheBound) {
    const TemporaryFolder folder;
    const auto fifo = folder.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto zero = folder.path() / "zero";
    std::filesystem::create_symlink("/dev/zero", zero);
    const auto large = folder.path() / "large";
    writeText(large, std::string(101, 'x'));
    const auto subfolder = folder.path() / "folder";
    std::filesystem::create_directory(subfolder);

    const struct {
        std::filesystem::path path;
        Reason reason;
        const char* because;
    } cases[] = {
        {fifo, Reason::notRegularFile, "it is not a regular file"},
        {zero, Reason::notRegularFile, "it is not a regular file"},
        {subfolder, Reason::notRegularFile, "it is not a regular file"},
        {large, Reason::tooLarge, "it is larger than 100 bytes"},
        // Reading address 0 of the process's own memory fails with EIO: a read error of a regular file.
        {"/proc/self/mem", Reason::systemError, "Input/output error"},
    };
    for (const auto& c : cases) {
        try {
            (void)StoredFile::readAll(c.path, 100);
            ADD_FAILURE() << c.path << ": no error";
        } catch (const StoredFileError& error) {
            EXPECT_EQ(error.reason(), c.reason) << c.path;
            EXPECT_EQ(std::string{error.what()},
                      "Could not read \u201c" + c.path.string() + "\u201d: " + c.because + ".");
        }
    }
}

// A regular file in /proc reports a size of 0 and then gives far more; the bound still holds.
TEST(StoredFile, TheBoundHoldsWhenTheFileGivesMoreThanItsSize) {
    const auto file = StoredFile::open("/proc/self/maps", 16);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 0U);
    try {
        (void)StoredFile::readAll("/proc/self/maps", 16);
        ADD_FAILURE() << "no error";
    } catch (const StoredFileError& error) {
        EXPECT_EQ(error.reason(), Reason::tooLarge);
    }
}

} // namespace
} // namespace sorvane
