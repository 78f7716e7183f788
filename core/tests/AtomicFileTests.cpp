#include <sorvane/testsupport/TemporaryFolder.h>

#include <sorvane/core/AtomicFile.h>
#include <sorvane/core/Error.h>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

using namespace testfolders;

TEST(AtomicFile, CreatesAndReplacesFiles) {
    const TemporaryFolder folder;
    const auto path = folder.path() / "file.json";
    atomicfile::writeAtomically(path, "first");
    EXPECT_EQ(readText(path), "first");
    atomicfile::writeAtomically(path, "");
    EXPECT_EQ(readText(path), "");
    EXPECT_EQ(entryCount(folder.path()), 1U);
}

TEST(AtomicFile, StreamsChunksOfAnySize) {
    const TemporaryFolder folder;
    const auto path = folder.path() / "big";
    std::string expected;
    atomicfile::writeAtomically(path, [&expected](const atomicfile::ChunkSink& sink) {
        const std::string small(1000, 'a');
        const std::string large(3U << 20U, 'b');
        for (int i = 0; i < 1500; ++i) {
            sink(small);
            expected += small;
        }
        sink(large);
        expected += large;
        sink("end");
        expected += "end";
    });
    EXPECT_EQ(readText(path), expected);
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNoLitter) {
    const TemporaryFolder folder;
    const auto path = folder.path() / "index.json";
    writeText(path, "old content");
    EXPECT_THROW(atomicfile::writeAtomically(path,
                                             [](const atomicfile::ChunkSink& sink) {
                                                 sink(std::string(2U << 20U, 'x'));
                                                 throw Error{"interrupted"};
                                             }),
                 Error);
    EXPECT_EQ(readText(path), "old content");
    EXPECT_EQ(entryCount(folder.path()), 1U);
}

TEST(AtomicFile, AMissingFolderIsAnError) {
    const TemporaryFolder folder;
    try {
        atomicfile::writeAtomically(folder.path() / "missing" / "file", "x");
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_NE(std::string{error.what()}.find("file"), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace sorvane
